#include "identity/png_rgba.h"

#include <png.h>

namespace vornake::identity {

std::expected<RgbaImage, std::string> decode_png_rgba(const std::filesystem::path& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  // On failure libpng frees what it allocated and leaves its message in `png`.
  if (!png_image_begin_read_from_file(&png, path.c_str())) return std::unexpected(png.message);
  png.format = PNG_FORMAT_RGBA;
  RgbaImage image{static_cast<int>(png.width), static_cast<int>(png.height),
                  std::vector<std::uint8_t>(PNG_IMAGE_SIZE(png))};
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
    return std::unexpected(png.message);
  }
  return image;
}

}  // namespace vornake::identity
