#include "platform/gtk/monitor.h"

namespace vornake::platform::gtk {

std::expected<MonitorArea, Error> primary_monitor_area(GdkDisplay* display) {
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) {
    monitor = gdk_display_get_monitor(display, 0);
  }
  if (monitor == nullptr) {
    return std::unexpected(Error{"the display has no monitor"});
  }
  // GDK gives the work area in logical pixels.
  GdkRectangle area{};
  gdk_monitor_get_workarea(monitor, &area);
  const int scale = gdk_monitor_get_scale_factor(monitor);
  return MonitorArea{{{area.x * scale, area.y * scale}, {area.width * scale, area.height * scale}},
                     scale};
}

}  // namespace vornake::platform::gtk
