// The callback, error and channel ids the page sends as text: plain decimal numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "url/ascii.h"

namespace vornake::integration {

// The value of `text` when it is one or more ASCII digits whose value fits 32 bits unsigned;
// nullopt otherwise (no sign, no spaces, no empty text).
constexpr std::optional<std::uint32_t> parse_decimal_u32(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (!url::is_ascii_digit(c)) return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > UINT32_MAX) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace vornake::integration
