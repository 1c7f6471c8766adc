// ASCII code point classes and case rules, as the URL parser and start-up read them. Each
// classifier takes a byte or a code point (any int: a negative `char`, or the parsers' end of
// input, is in no class). Case: "A" to "Z" map to "a" to "z"; every other byte stays as it is.
#pragma once

#include <algorithm>
#include <string_view>

namespace vornake::url {

constexpr bool is_ascii_digit(int c) { return c >= '0' && c <= '9'; }

constexpr bool is_ascii_upper_alpha(int c) { return c >= 'A' && c <= 'Z'; }

constexpr bool is_ascii_lower_alpha(int c) { return c >= 'a' && c <= 'z'; }

constexpr bool is_ascii_alpha(int c) { return is_ascii_upper_alpha(c) || is_ascii_lower_alpha(c); }

constexpr bool is_ascii_alphanumeric(int c) { return is_ascii_alpha(c) || is_ascii_digit(c); }

constexpr bool is_ascii_hex_digit(int c) {
  return is_ascii_digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The value, 0 to 15, of `c`, which must be an ASCII hex digit.
constexpr int ascii_hex_digit_value(int c) {
  if (is_ascii_digit(c)) return c - '0';
  return is_ascii_upper_alpha(c) ? c - 'A' + 10 : c - 'a' + 10;
}

constexpr char ascii_lowercase(char c) {
  return is_ascii_upper_alpha(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool ascii_equal_ignoring_case(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, ascii_lowercase, ascii_lowercase);
}

}  // namespace vornake::url
