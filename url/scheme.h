// The special schemes of the URL Standard and their default ports.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vornake::url {

// `scheme` is lower case. "file" is special but has no default port.
bool is_special_scheme(std::string_view scheme);
std::optional<std::uint16_t> default_port(std::string_view scheme);

}  // namespace vornake::url
