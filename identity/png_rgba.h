// Decoding a PNG file to 8-bit RGBA pixels with libpng: for embedding the default window icon
// at build time, and for the tests of the icon files.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace vornake::identity {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // 4 bytes a pixel, rows top to bottom
};

// Any PNG (palette, grey, 16-bit, with or without alpha) comes out as 8-bit RGBA; a PNG
// without alpha gets alpha 255. Fails with libpng's message.
std::expected<RgbaImage, std::string> decode_png_rgba(const std::filesystem::path& path);

}  // namespace vornake::identity
