// The UTF-8 decoder of the WHATWG Encoding Standard, one code point at a time, and the
// conversions that make any text well-formed UTF-8 the way a browser does: what cannot be a
// code point becomes U+FFFD, so no text, however broken, is ever refused or cut short.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vornake::url::utf8 {

inline constexpr char32_t replacement_character = 0xFFFD;

struct Decoded {
  char32_t code_point;  // U+FFFD for an ill-formed sequence
  std::size_t length;   // bytes consumed, at least 1
  bool well_formed;
};

// Decodes the code point that starts `input` (which must not be empty). An ill-formed
// sequence yields U+FFFD and consumes its maximal ill-formed prefix, as the Encoding
// Standard's decoder does.
Decoded decode_first(std::string_view input);

// True when `input` is well-formed UTF-8.
bool is_valid(std::string_view input);

// `input` with each maximal ill-formed sequence replaced by U+FFFD, as the Encoding Standard's
// UTF-8 decode; well-formed text (NUL included) comes back as it is.
std::string well_formed(std::string_view input);

constexpr bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// UTF-16 code units, as a script's string holds them, in UTF-8, each unpaired surrogate
// becoming U+FFFD (what TextEncoder does to a string).
std::string from_utf16(std::u16string_view units);

}  // namespace vornake::url::utf8
