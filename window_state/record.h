// One window's saved state, and the state cache of all of them.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace vornake::window_state {

// Sizes and positions in physical pixels; no scale factor is ever applied to them.
struct Record {
  std::uint32_t width = 0;  // inner size
  std::uint32_t height = 0;
  std::int32_t x = 0;  // outer frame's top-left corner
  std::int32_t y = 0;
  std::int32_t prev_x = 0;  // x and y before the most recent move
  std::int32_t prev_y = 0;
  bool maximized = false;
  bool visible = true;
  bool decorated = true;
  bool fullscreen = false;

  friend bool operator==(const Record&, const Record&) = default;
};

// A record equal to the default one stands for a window of which nothing has been saved.
inline bool is_default(const Record& record) { return record == Record{}; }

// Window label (compared byte for byte) → record.
using StateCache = std::map<std::string, Record>;

}  // namespace vornake::window_state
