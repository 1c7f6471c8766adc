// Where the window manager's frame of a window is.
#pragma once

#include <gtk/gtk.h>

#include <expected>

#include "platform/error.h"
#include "platform/geometry.h"

namespace vornake::platform::gtk {

// Whether windows on `display` can be placed and their place read: everywhere but on
// Wayland, where the compositor places every window and tells no client where.
bool display_knows_positions(GdkDisplay* display);

// The top-left corner of `window`'s frame, in physical pixels; the window's own when nothing
// frames it. Not on a display that does not know positions.
std::expected<PhysicalPosition, Error> frame_position(GtkWindow* window);

}  // namespace vornake::platform::gtk
