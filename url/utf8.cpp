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

namespace {

constexpr std::string_view encoded_replacement = "\xEF\xBF\xBD";

void append_code_point(std::string& out, char32_t code_point) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

}  // namespace

bool is_valid(std::string_view input) {
  std::size_t position = 0;
  while (position < input.size()) {
    const Decoded decoded = decode_first(input.substr(position));
    if (!decoded.well_formed) return false;
    position += decoded.length;
  }
  return true;
}

std::string well_formed(std::string_view input) {
  // Text is nearly always well-formed already: then it is copied at once.
  if (is_valid(input)) return std::string(input);
  std::string out;
  out.reserve(input.size() + 8);
  std::size_t position = 0;
  while (position < input.size()) {
    const Decoded decoded = decode_first(input.substr(position));
    if (decoded.well_formed) {
      out.append(input.substr(position, decoded.length));
    } else {
      out.append(encoded_replacement);
    }
    position += decoded.length;
  }
  return out;
}

std::string from_utf16(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  for (std::size_t at = 0; at < units.size(); ++at) {
    const char16_t unit = units[at];
    if (is_high_surrogate(unit) && at + 1 < units.size() && is_low_surrogate(units[at + 1])) {
      append_code_point(
          out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{units[at + 1]} - 0xDC00));
      ++at;
    } else if (is_high_surrogate(unit) || is_low_surrogate(unit)) {
      out.append(encoded_replacement);
    } else {
      append_code_point(out, unit);
    }
  }
  return out;
}

}  // namespace vornake::url::utf8
