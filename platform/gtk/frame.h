// Where the window manager's frame of a window is.
#pragma once

#include <gtk/gtk.h>

#include <expected>

#include "platform/error.h"
#include "platform/geometry.h"

namespace vornake::platform::gtk {

// The top-left corner of `window`'s frame, in physical pixels; the window's own when nothing
// frames it.
std::expected<PhysicalPosition, Error> frame_position(GtkWindow* window);

}  // namespace vornake::platform::gtk
