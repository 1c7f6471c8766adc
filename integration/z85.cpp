#include "integration/z85.h"

#include <string_view>

namespace vornake::integration {

namespace {

constexpr std::string_view alphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";

}  // namespace

std::optional<std::string> z85_encode(std::span<const std::uint8_t> bytes) {
  if (bytes.size() % 4 != 0) return std::nullopt;
  std::string encoded;
  encoded.reserve(bytes.size() / 4 * 5);
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    // Each 4-byte group is a big-endian number written as five base-85 digits.
    std::uint32_t value = (std::uint32_t{bytes[i]} << 24) | (std::uint32_t{bytes[i + 1]} << 16) |
                          (std::uint32_t{bytes[i + 2]} << 8) | std::uint32_t{bytes[i + 3]};
    char digits[5];
    for (int digit = 4; digit >= 0; --digit) {
      digits[digit] = alphabet[value % 85];
      value /= 85;
    }
    encoded.append(digits, 5);
  }
  return encoded;
}

}  // namespace vornake::integration
