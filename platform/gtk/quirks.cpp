#include "platform/gtk/quirks.h"

#include <gdk/gdkx.h>
#include <unistd.h>

#include <cstdio>

namespace vornake::platform::gtk::quirks {

void end_process_after_exit_event() {
  std::fflush(nullptr);
  _exit(0);
}

void send_pending_resize(GtkWindow* window) { gtk_container_check_resize(GTK_CONTAINER(window)); }

std::expected<PhysicalPosition, Error> frame_position_from_x_server(GdkWindow* window) {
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

}  // namespace vornake::platform::gtk::quirks
