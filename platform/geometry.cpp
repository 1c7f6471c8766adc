#include "platform/geometry.h"

#include <cmath>

namespace vornake::platform {

PhysicalSize to_physical(LogicalSize size, double scale_factor) {
  return {static_cast<int>(std::lround(size.width * scale_factor)),
          static_cast<int>(std::lround(size.height * scale_factor))};
}

PhysicalPosition centred_in(PhysicalRect work_area, PhysicalSize window) {
  // Integer division truncates towards zero, which drops the remainder of a negative
  // difference too.
  return {work_area.position.x + (work_area.size.width - window.width) / 2,
          work_area.position.y + (work_area.size.height - window.height) / 2};
}

}  // namespace vornake::platform
