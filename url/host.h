// The host parser of the URL Standard: domains (through domain to ASCII), IPv4 and IPv6
// addresses, and opaque hosts, with their serialisations.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "url/url.h"

namespace vornake::url {

// Parses `input` (UTF-8, not yet percent-decoded; ill-formed sequences count as U+FFFD) as
// the host of a special URL when `is_special`, else as an opaque host, and appends the
// host's serialisation to `out` ("[" and "]" around an IPv6 address). On failure `out` is
// left as it was. An empty `input` is the caller's to handle (the parsers differ on it).
std::expected<HostKind, ParseError> append_host(std::string& out, std::string_view input,
                                                bool is_special);

}  // namespace vornake::url
