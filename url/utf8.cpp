#include "url/utf8.h"

namespace vornake::url::utf8 {

Decoded decode_first(std::string_view input) {
  const auto lead = static_cast<unsigned char>(input[0]);
  if (lead < 0x80) return {lead, 1, true};

  // The lead byte fixes how many continuation bytes follow and, for the first of them, a
  // narrower range that rules out overlong forms, surrogates and values above U+10FFFF.
  std::size_t needed = 0;
  char32_t code_point = 0;
  unsigned char lower = 0x80;
  unsigned char upper = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
    code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    if (lead == 0xE0) lower = 0xA0;
    if (lead == 0xED) upper = 0x9F;
    needed = 2;
    code_point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    if (lead == 0xF0) lower = 0x90;
    if (lead == 0xF4) upper = 0x8F;
    needed = 3;
    code_point = lead & 0x07;
  } else {
    return {replacement_character, 1, false};
  }

  std::size_t length = 1;
  for (; needed > 0; --needed, ++length) {
    // A byte out of range ends the ill-formed sequence without being part of it.
    if (length == input.size()) return {replacement_character, length, false};
    const auto byte = static_cast<unsigned char>(input[length]);
    if (byte < lower || byte > upper) return {replacement_character, length, false};
    lower = 0x80;
    upper = 0xBF;
    code_point = (code_point << 6) | (byte & 0x3F);
  }
  return {code_point, length, true};
}

bool is_valid(std::string_view input) {
  std::size_t position = 0;
  while (position < input.size()) {
    const Decoded decoded = decode_first(input.substr(position));
    if (!decoded.well_formed) return false;
    position += decoded.length;
  }
  return true;
}

}  // namespace vornake::url::utf8
