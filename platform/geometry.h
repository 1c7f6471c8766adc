// Window geometry. The window shell works in physical pixels; sizes that settings give in
// logical units (points) are converted with the monitor's scale factor.
#pragma once

namespace vornake::platform {

struct LogicalSize {
  double width = 0;
  double height = 0;
};

struct PhysicalPosition {
  int x = 0;
  int y = 0;
  friend bool operator==(const PhysicalPosition&, const PhysicalPosition&) = default;
};

struct PhysicalSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PhysicalSize&, const PhysicalSize&) = default;
};

struct PhysicalRect {
  PhysicalPosition position;
  PhysicalSize size;
  friend bool operator==(const PhysicalRect&, const PhysicalRect&) = default;
};

// `size` in physical pixels at `scale_factor`, each side rounded to the nearest pixel.
PhysicalSize to_physical(LogicalSize size, double scale_factor);

// The top-left corner that centres a window of `window` pixels in `work_area`: each offset
// is half the difference, remainder dropped. The window is not shrunk to fit, so on a work
// area smaller than the window the offsets are negative.
PhysicalPosition centred_in(PhysicalRect work_area, PhysicalSize window);

}  // namespace vornake::platform
