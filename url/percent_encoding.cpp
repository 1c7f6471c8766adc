#include "url/percent_encoding.h"

#include "url/ascii.h"
#include "url/utf8.h"

namespace vornake::url {

namespace {

constexpr std::string_view hex_digits = "0123456789ABCDEF";

void append_percent_encoded_byte(std::string& out, unsigned char byte) {
  out.push_back('%');
  out.push_back(hex_digits[byte >> 4]);
  out.push_back(hex_digits[byte & 0x0F]);
}

}  // namespace

void append_percent_encoded(std::string& out, std::string_view input, const PercentEncodeSet& set) {
  std::size_t position = 0;
  while (position < input.size()) {
    const auto byte = static_cast<unsigned char>(input[position]);
    if (byte < 0x80) {
      if (set.contains(byte)) {
        append_percent_encoded_byte(out, byte);
      } else {
        out.push_back(static_cast<char>(byte));
      }
      ++position;
      continue;
    }
    // Every non-ASCII code point is in every set, so its UTF-8 bytes are encoded as they
    // stand; an ill-formed sequence stands for U+FFFD.
    const utf8::Decoded decoded = utf8::decode_first(input.substr(position));
    const std::string_view bytes = !decoded.well_formed ? std::string_view("\xEF\xBF\xBD")
                                                        : input.substr(position, decoded.length);
    for (char c : bytes) append_percent_encoded_byte(out, static_cast<unsigned char>(c));
    position += decoded.length;
  }
}

std::string percent_decode(std::string_view input) {
  std::string result;
  result.reserve(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] == '%' && i + 2 < input.size() && is_ascii_hex_digit(input[i + 1]) &&
        is_ascii_hex_digit(input[i + 2])) {
      result.push_back(static_cast<char>(ascii_hex_digit_value(input[i + 1]) * 16 +
                                         ascii_hex_digit_value(input[i + 2])));
      i += 2;
    } else {
      result.push_back(input[i]);
    }
  }
  return result;
}

}  // namespace vornake::url
