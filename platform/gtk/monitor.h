// The monitors as the window shell sees them, in physical pixels.
#pragma once

#include <gtk/gtk.h>

#include <expected>
#include <vector>

#include "platform/error.h"
#include "platform/geometry.h"
#include "platform/window.h"

namespace vornake::platform::gtk {

struct MonitorArea {
  // The part of the monitor not taken by panels and docks.
  PhysicalRect work_area;
  int scale_factor = 1;
};

// The primary monitor of `display`, or its first monitor when none is marked primary (X
// servers without RandR primary output, such as Xvfb).
std::expected<MonitorArea, Error> primary_monitor_area(GdkDisplay* display);

// Every monitor of `display`, in GDK's order; none while no output is connected.
std::vector<Monitor> monitors(GdkDisplay* display);

}  // namespace vornake::platform::gtk
