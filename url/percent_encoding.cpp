#include "url/percent_encoding.h"

#include "url/ascii.h"
#include "url/utf8.h"

namespace vornake::url {

namespace {

using Action = PercentEncodeSet::Action;

// Appends "%XY" for each byte of `bytes` (at most four: one code point).
void append_percent_encoded_bytes(std::string& out, std::string_view bytes) {
  constexpr std::string_view hex_digits = "0123456789ABCDEF";
  char encoded[12];
  std::size_t length = 0;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    encoded[length++] = '%';
    encoded[length++] = hex_digits[byte >> 4];
    encoded[length++] = hex_digits[byte & 0x0F];
  }
  out.append(encoded, length);
}

}  // namespace

std::size_t append_percent_encoded(std::string& out, std::string_view input,
                                   const PercentEncodeSet& set) {
  std::size_t position = 0;
  while (true) {
    const std::size_t run = set.copied_prefix_length(input.substr(position));
    out.append(input.data() + position, run);
    position += run;
    if (position == input.size() || set.action(input[position]) == Action::end_run) {
      return position;
    }
    if (static_cast<unsigned char>(input[position]) < 0x80) {
      append_percent_encoded_bytes(out, input.substr(position, 1));
      ++position;
      continue;
    }
    // Every non-ASCII code point is in every set, so its UTF-8 bytes are encoded as they
    // stand; an ill-formed sequence stands for U+FFFD.
    const utf8::Decoded decoded = utf8::decode_first(input.substr(position));
    append_percent_encoded_bytes(out, decoded.well_formed ? input.substr(position, decoded.length)
                                                          : std::string_view("\xEF\xBF\xBD"));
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
