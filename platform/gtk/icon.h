// The default icon of every window, made from the identity's RGBA pixels.
#pragma once

#include <expected>

#include "platform/application.h"

namespace vornake::platform::gtk {

// Makes the identity's icon the default icon of every window. An identity without pixels
// (0 × 0) leaves the toolkit's default; pixels that do not match the size are an error.
std::expected<void, Error> set_default_window_icon(const ApplicationIdentity& identity);

}  // namespace vornake::platform::gtk
