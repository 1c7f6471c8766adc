// IPv4 addresses as the URL Standard's host parser reads and writes them.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "url/url.h"

namespace vornake::url {

// True when the last label of `domain`, ignoring one trailing ".", is all decimal digits or
// "0x" followed by hex digits: such a domain must be read as an IPv4 address or fail.
bool ends_in_a_number(std::string_view domain);

// Reads one to four "."-separated parts, each decimal, octal (leading "0") or hex ("0x"),
// the last part filling the bytes the others leave: "127.1" and "0x7f000001" are 127.0.0.1.
std::expected<std::uint32_t, ParseError> parse_ipv4(std::string_view input);

// Appends `address` in dotted-decimal form.
void append_ipv4(std::string& out, std::uint32_t address);

}  // namespace vornake::url
