// The monitors as the window shell sees them: work areas in physical pixels.
#pragma once

#include <gtk/gtk.h>

#include <expected>

#include "platform/application.h"
#include "platform/geometry.h"

namespace vornake::platform::gtk {

struct MonitorArea {
  // The part of the monitor not taken by panels and docks.
  PhysicalRect work_area;
  int scale_factor = 1;
};

// The primary monitor of `display`, or its first monitor when none is marked primary (X
// servers without RandR primary output, such as Xvfb).
std::expected<MonitorArea, Error> primary_monitor_area(GdkDisplay* display);

}  // namespace vornake::platform::gtk
