// IPv6 addresses as the URL Standard's host parser reads and writes them.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "url/url.h"

namespace vornake::url {

// The eight 16-bit pieces of an address, most significant first.
using Ipv6Address = std::array<std::uint16_t, 8>;

// Reads the text between "[" and "]": hex pieces separated by ":", at most one "::" for a
// run of zero pieces, and optionally a dotted IPv4 address in place of the last two pieces.
std::expected<Ipv6Address, ParseError> parse_ipv6(std::string_view input);

// Appends `address` without brackets: lowercase hex pieces, the first longest run of two or
// more zero pieces written as "::".
void append_ipv6(std::string& out, const Ipv6Address& address);

}  // namespace vornake::url
