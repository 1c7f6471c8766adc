// ASCII code point classes and case rules, as the URL parser and start-up read them. Each
// classifier takes a byte or a code point (any int: a negative `char`, or the parsers' end of
// input, is in no class). Case: "A" to "Z" map to "a" to "z"; every other byte stays as it is.
#pragma once

#include <algorithm>
#include <array>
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
  // Without a branch, so that a loop lowercasing text can be vectorised.
  return static_cast<char>(c | (is_ascii_upper_alpha(c) ? 0x20 : 0));
}

constexpr bool ascii_equal_ignoring_case(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, ascii_lowercase, ascii_lowercase);
}

// A set of bytes as a table, so that scanning input costs one lookup per byte.
class ByteSet {
 public:
  constexpr explicit ByteSet(std::string_view bytes) {
    for (char c : bytes) table_[static_cast<unsigned char>(c)] = true;
  }

  constexpr bool contains(char c) const { return table_[static_cast<unsigned char>(c)]; }

  constexpr bool contains_any_of(std::string_view text) const {
    return std::ranges::any_of(text, [this](char c) { return contains(c); });
  }

  // The set with the bytes of `extra` added.
  constexpr ByteSet with(std::string_view extra) const {
    ByteSet result = *this;
    for (char c : extra) result.table_[static_cast<unsigned char>(c)] = true;
    return result;
  }

  // The set with the bytes from `first` to `last` added.
  constexpr ByteSet with_range(unsigned char first, unsigned char last) const {
    ByteSet result = *this;
    for (unsigned byte = first; byte <= last; ++byte) result.table_[byte] = true;
    return result;
  }

 private:
  std::array<bool, 256> table_{};
};

}  // namespace vornake::url
