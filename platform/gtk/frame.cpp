#include "platform/gtk/frame.h"

#include <gdk/gdkx.h>

namespace vornake::platform::gtk {

namespace {

// The frame is the window's ancestor that is a child of the root window: X gives its place in
// one reply, in the server's pixels, which are physical. GDK's own answer is the content's
// place less the _NET_FRAME_EXTENTS property, two replies that can straddle a window manager's
// change of both: openbox maximizing a window was seen one border width off.
std::expected<PhysicalPosition, Error> x11_frame_position(GdkWindow* window) {
  GdkDisplay* display = gdk_window_get_display(window);
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  ::Window frame = GDK_WINDOW_XID(window);
  int x = 0;
  int y = 0;
  // A window destroyed meanwhile makes X report an error rather than end the process.
  gdk_x11_display_error_trap_push(display);
  bool found = false;
  for (;;) {
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(xdisplay, frame, &root, &parent, &children, &count) == 0) {
      break;
    }
    if (children != nullptr) {
      XFree(children);
    }
    if (parent == root) {
      unsigned int width = 0;
      unsigned int height = 0;
      unsigned int border = 0;
      unsigned int depth = 0;
      found = XGetGeometry(xdisplay, frame, &root, &x, &y, &width, &height, &border, &depth) != 0;
      break;
    }
    frame = parent;
  }
  if (gdk_x11_display_error_trap_pop(display) != 0 || !found) {
    return std::unexpected(Error{"cannot read where the window's frame is"});
  }
  return PhysicalPosition{x, y};
}

}  // namespace

std::expected<PhysicalPosition, Error> frame_position(GtkWindow* window) {
  GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
  if (native != nullptr && GDK_IS_X11_WINDOW(native)) {
    return x11_frame_position(native);
  }
  // Elsewhere, or before the window exists on the display, GTK's answer in logical pixels:
  // with the default north-west gravity, the frame's top-left corner.
  int x = 0;
  int y = 0;
  gtk_window_get_position(window, &x, &y);
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window));
  return PhysicalPosition{x * scale, y * scale};
}

}  // namespace vornake::platform::gtk
