// The default window icon's pixels, which embed_png decodes at build time from the first PNG
// of the icon list into a generated source file.
#pragma once

#include <cstddef>

#include "identity/identity.h"

namespace vornake::identity {

// The icon is a square this many pixels on a side, 4 bytes (red, green, blue, alpha) a pixel.
inline constexpr int kDefaultWindowIconSide = 32;
inline constexpr std::size_t kDefaultWindowIconBytes =
    std::size_t{kDefaultWindowIconSide} * kDefaultWindowIconSide * 4;

// Defined in the generated source.
WindowIcon embedded_default_window_icon();

}  // namespace vornake::identity
