#include "platform/gtk/frame.h"

#include <gdk/gdkwayland.h>
#include <gdk/gdkx.h>

#include "platform/gtk/quirks.h"

namespace vornake::platform::gtk {

bool display_knows_positions(GdkDisplay* display) { return !GDK_IS_WAYLAND_DISPLAY(display); }

std::expected<PhysicalPosition, Error> frame_position(GtkWindow* window) {
  GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
  if (native != nullptr && GDK_IS_X11_WINDOW(native)) {
    return quirks::frame_position_from_x_server(native);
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
