// ASCII case rules: "A" to "Z" map to "a" to "z"; every other byte stays as it is.
#pragma once

#include <algorithm>
#include <string_view>

namespace vornake::url {

constexpr char ascii_lowercase(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool ascii_equal_ignoring_case(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, ascii_lowercase, ascii_lowercase);
}

}  // namespace vornake::url
