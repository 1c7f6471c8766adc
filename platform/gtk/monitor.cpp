#include "platform/gtk/monitor.h"

namespace vornake::platform::gtk {

namespace {

// GDK gives monitor rectangles in logical pixels.
PhysicalRect physical(const GdkRectangle& area, int scale) {
  return {{area.x * scale, area.y * scale}, {area.width * scale, area.height * scale}};
}

}  // namespace

std::expected<MonitorArea, Error> primary_monitor_area(GdkDisplay* display) {
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) {
    monitor = gdk_display_get_monitor(display, 0);
  }
  if (monitor == nullptr) {
    return std::unexpected(Error{"the display has no monitor"});
  }
  GdkRectangle area{};
  gdk_monitor_get_workarea(monitor, &area);
  const int scale = gdk_monitor_get_scale_factor(monitor);
  return MonitorArea{physical(area, scale), scale};
}

std::vector<Monitor> monitors(GdkDisplay* display) {
  const int count = gdk_display_get_n_monitors(display);
  std::vector<Monitor> found;
  found.reserve(count);
  for (int i = 0; i < count; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    GdkRectangle area{};
    gdk_monitor_get_geometry(monitor, &area);
    found.push_back({physical(area, gdk_monitor_get_scale_factor(monitor))});
  }
  return found;
}

}  // namespace vornake::platform::gtk
