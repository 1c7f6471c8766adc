// The look every icon image shares: each pixel opaque, the four corner pixels white.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vornake::identity {

// One line for each pixel of `rgba` (8-bit RGBA, `width` pixels a row, rows top to bottom)
// that is not opaque and each corner pixel that is not opaque white; empty when none is.
inline std::vector<std::string> opacity_faults(std::span<const std::uint8_t> rgba,
                                               std::size_t width) {
  std::vector<std::string> faults;
  const std::size_t pixels = rgba.size() / 4;
  for (std::size_t pixel = 0; pixel < pixels; ++pixel) {
    if (rgba[pixel * 4 + 3] != 255)
      faults.push_back("pixel " + std::to_string(pixel) + " is not opaque");
  }
  const std::size_t corners[] = {0, width - 1, pixels - width, pixels - 1};
  const std::array<std::uint8_t, 4> white = {255, 255, 255, 255};
  for (const auto corner : corners) {
    if (!std::ranges::equal(rgba.subspan(corner * 4, 4), white)) {
      faults.push_back("corner pixel " + std::to_string(corner) + " is not opaque white");
    }
  }
  return faults;
}

}  // namespace vornake::identity
