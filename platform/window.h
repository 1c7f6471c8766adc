// A window of the window shell, as the code above the backend sees it: its geometry in
// physical pixels, its modes, the monitors it could be on, and the events it reports. Every
// query and operation may fail.
#pragma once

#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"
#include "platform/geometry.h"
#include "platform/web_view.h"

namespace vornake::platform {

struct Monitor {
  PhysicalRect area;  // position and size, physical pixels
  friend bool operator==(const Monitor&, const Monitor&) = default;
};

// What a window reports. Each is called on the main thread; any may be empty.
struct WindowEvents {
  std::function<void(PhysicalSize inner_size)> resized{};
  // Only from a window that knows its position (Window::knows_position).
  std::function<void(PhysicalPosition outer_position)> moved{};
  // The user asked to close the window; it still exists while this runs.
  std::function<void()> close_requested{};
};

class Window {
 public:
  virtual ~Window() = default;

  virtual std::string_view label() const = 0;

  // Whether the window shell can tell where the window is and place it. Where it cannot
  // (Wayland: the compositor places every window and tells no client where), the window
  // reports no moves and fails outer_position and set_outer_position.
  virtual bool knows_position() const = 0;

  virtual std::expected<PhysicalSize, Error> inner_size() const = 0;
  virtual std::expected<PhysicalPosition, Error> outer_position() const = 0;
  virtual std::expected<bool, Error> is_maximized() const = 0;
  virtual std::expected<bool, Error> is_minimized() const = 0;
  virtual std::expected<bool, Error> is_visible() const = 0;
  virtual std::expected<bool, Error> is_decorated() const = 0;
  virtual std::expected<bool, Error> is_resizable() const = 0;
  virtual std::expected<bool, Error> is_fullscreen() const = 0;
  // The connected monitors, in the window shell's order.
  virtual std::expected<std::vector<Monitor>, Error> monitors() const = 0;

  virtual std::expected<void, Error> set_decorations(bool decorated) = 0;
  virtual std::expected<void, Error> set_outer_position(PhysicalPosition position) = 0;
  virtual std::expected<void, Error> set_inner_size(PhysicalSize size) = 0;
  virtual std::expected<void, Error> maximize() = 0;
  virtual std::expected<void, Error> set_fullscreen(bool fullscreen) = 0;
  virtual std::expected<void, Error> show() = 0;
  virtual std::expected<void, Error> set_focus() = 0;

  // Adds a listener for the window's events, for as long as the window exists.
  virtual void listen(WindowEvents events) = 0;

  // The window's web view; null for a window without one.
  virtual WebView* web_view() = 0;
};

}  // namespace vornake::platform
