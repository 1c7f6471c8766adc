// The UTF-8 decoder of the WHATWG Encoding Standard, one code point at a time.
#pragma once

#include <cstddef>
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

}  // namespace vornake::url::utf8
