// Records in test failure messages as their fields, not as bytes.
#pragma once

#include <ostream>

#include "window_state/record.h"

namespace vornake::window_state {

inline void PrintTo(const Record& record, std::ostream* out) {
  *out << "{width " << record.width << ", height " << record.height << ", x " << record.x << ", y "
       << record.y << ", prev_x " << record.prev_x << ", prev_y " << record.prev_y << std::boolalpha
       << ", maximized " << record.maximized << ", visible " << record.visible << ", decorated "
       << record.decorated << ", fullscreen " << record.fullscreen << "}";
}

}  // namespace vornake::window_state
