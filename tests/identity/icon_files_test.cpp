// The committed icon files of the icon list: each is where the list says, and holds the sizes
// the packaging expects; the PNGs are opaque with white corners like the artwork.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "identity/identity.h"
#include "identity/png_rgba.h"
#include "tests/identity/opaque_image.h"

namespace vornake::identity {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Sides = std::vector<int>;  // the side of each square image a file holds
using Result = std::expected<Sides, std::string>;

std::filesystem::path source_path(std::string_view entry) {
  return std::filesystem::path(VORNAKE_SOURCE_DIR) / entry;
}

Bytes read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  Bytes bytes(std::istreambuf_iterator<char>(in), {});
  return bytes;
}

std::uint32_t big_endian_32(const Bytes& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

std::uint32_t little_endian_32(const Bytes& bytes, std::size_t at) {
  return std::uint32_t{bytes[at + 3]} << 24 | std::uint32_t{bytes[at + 2]} << 16 |
         std::uint32_t{bytes[at + 1]} << 8 | bytes[at];
}

Result png_sides(const std::filesystem::path& path) {
  const auto image = decode_png_rgba(path);
  if (!image) return std::unexpected(image.error());
  if (image->width != image->height) return std::unexpected("not square");
  return Sides{image->width};
}

// An .icns file: "icns", the file's length, then elements of a 4-byte type and a length that
// includes their 8-byte header. The types are Apple's, one per size.
Result icns_sides(const std::filesystem::path& path) {
  const auto bytes = read_file(path);
  if (bytes.size() < 8 ||
      !std::ranges::equal(std::span(bytes).first(4), std::string_view("icns")) ||
      big_endian_32(bytes, 4) != bytes.size()) {
    return std::unexpected("no icns header with the file's length");
  }
  const std::vector<std::pair<std::string, int>> image_types = {
      {"is32", 16}, {"il32", 32}, {"ih32", 48}, {"it32", 128}, {"ic08", 256}, {"ic09", 512}};
  Sides sides;
  for (std::size_t at = 8; at < bytes.size();) {
    const auto length = at + 8 <= bytes.size() ? big_endian_32(bytes, at + 4) : 0;
    if (length < 8 || length > bytes.size() - at) return std::unexpected("element overruns");
    const auto type_bytes = std::span(bytes).subspan(at, 4);
    const std::string type(type_bytes.begin(), type_bytes.end());
    for (const auto& [image_type, side] : image_types) {
      if (type == image_type) sides.push_back(side);
    }
    at += length;
  }
  return sides;
}

// An .ico file: reserved 0, type 1, a count, then 16-byte directory entries whose width byte
// is 0 for 256, and whose data (size at +8, offset at +12) lies within the file.
Result ico_sides(const std::filesystem::path& path) {
  const auto bytes = read_file(path);
  if (bytes.size() < 6 || bytes[0] != 0 || bytes[1] != 0 || bytes[2] != 1 || bytes[3] != 0) {
    return std::unexpected("no ico header");
  }
  const std::size_t count = bytes[4] | bytes[5] << 8;
  if (bytes.size() < 6 + 16 * count) return std::unexpected("directory overruns");
  Sides sides;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 16 * i;
    const int width = bytes[entry] == 0 ? 256 : bytes[entry];
    const int height = bytes[entry + 1] == 0 ? 256 : bytes[entry + 1];
    const std::uint64_t end =
        std::uint64_t{little_endian_32(bytes, entry + 12)} + little_endian_32(bytes, entry + 8);
    if (width != height || end > bytes.size()) return std::unexpected("bad entry");
    sides.push_back(width);
  }
  return sides;
}

Result sides_of(std::string_view entry) {
  const auto path = source_path(entry);
  const auto extension = path.extension();
  if (extension == ".png") return png_sides(path);
  if (extension == ".icns") return icns_sides(path);
  if (extension == ".ico") return ico_sides(path);
  return std::unexpected("unknown kind of icon file");
}

TEST(IconFiles, HoldTheSizesOfTheirNames) {
  const Sides expected[] = {
      {32}, {128}, {256}, {16, 32, 48, 128, 256, 512}, {16, 24, 32, 48, 64, 256}};
  const auto identity = IdentityRecord::build().value();
  const auto icon_list = identity.icon_list();
  ASSERT_EQ(icon_list.size(), std::size(expected));
  for (std::size_t i = 0; i < icon_list.size(); ++i) {
    EXPECT_EQ(sides_of(icon_list[i]), Result(expected[i])) << icon_list[i];
  }
}

TEST(IconFiles, PngsAreOpaqueWithWhiteCorners) {
  const auto identity = IdentityRecord::build().value();
  for (const auto entry : identity.icon_list()) {
    if (!entry.ends_with(".png")) continue;
    SCOPED_TRACE(entry);
    const auto image = decode_png_rgba(source_path(entry));
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(opacity_faults(image->pixels, image->width), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace vornake::identity
