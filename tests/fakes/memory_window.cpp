#include "tests/fakes/memory_window.h"

#include <algorithm>
#include <utility>

namespace vornake::fakes {

using platform::Error;
using platform::PhysicalPosition;
using platform::PhysicalSize;

namespace {

std::string to_text(bool value) { return value ? "true" : "false"; }

Error failure(std::string_view name) { return Error{std::string(name) + " failed"}; }

const Error position_unknown{"the window's position is unknown"};

}  // namespace

MemoryWindow::MemoryWindow(std::string label) : label_(std::move(label)) {}

void MemoryWindow::fail(std::string_view name) { failing_.emplace(name); }

void MemoryWindow::user_moves_to(PhysicalPosition position) {
  state.outer_position = position;
  report_moved();
}

void MemoryWindow::user_resizes_to(PhysicalSize size) {
  state.inner_size = size;
  report_resized();
}

void MemoryWindow::user_requests_close() {
  for (const auto& events : listeners_) {
    if (events.close_requested) events.close_requested();
  }
}

template <class T>
std::expected<T, Error> MemoryWindow::answer(std::string_view name, T value) const {
  if (failing_.contains(name)) return std::unexpected(failure(name));
  return value;
}

std::expected<PhysicalSize, Error> MemoryWindow::inner_size() const {
  return answer("inner_size", state.inner_size);
}
std::expected<PhysicalPosition, Error> MemoryWindow::outer_position() const {
  if (!state.knows_position) return std::unexpected(position_unknown);
  return answer("outer_position", state.outer_position);
}
std::expected<bool, Error> MemoryWindow::is_maximized() const {
  return answer("is_maximized", state.maximized);
}
std::expected<bool, Error> MemoryWindow::is_minimized() const {
  return answer("is_minimized", state.minimized);
}
std::expected<bool, Error> MemoryWindow::is_visible() const {
  return answer("is_visible", state.visible);
}
std::expected<bool, Error> MemoryWindow::is_decorated() const {
  return answer("is_decorated", state.decorated);
}
std::expected<bool, Error> MemoryWindow::is_resizable() const {
  return answer("is_resizable", state.resizable);
}
std::expected<bool, Error> MemoryWindow::is_fullscreen() const {
  return answer("is_fullscreen", state.fullscreen);
}
std::expected<std::vector<platform::Monitor>, Error> MemoryWindow::monitors() const {
  return answer("monitors", state.monitors);
}

std::expected<void, Error> MemoryWindow::operate(std::string_view name, const std::string& entry,
                                                 const std::function<void()>& change) {
  if (failing_.contains(name)) return std::unexpected(failure(name));
  operations_.push_back(entry);
  change();
  if (after_operation) after_operation(entry);
  return {};
}

std::expected<void, Error> MemoryWindow::set_decorations(bool decorated) {
  return operate("set_decorations", "set_decorations(" + to_text(decorated) + ")",
                 [&] { state.decorated = decorated; });
}

// Like a real window, it reports the move an operation made.
std::expected<void, Error> MemoryWindow::set_outer_position(PhysicalPosition position) {
  if (!state.knows_position) return std::unexpected(position_unknown);
  return operate(
      "set_outer_position",
      "set_outer_position(" + std::to_string(position.x) + "," + std::to_string(position.y) + ")",
      [&] { user_moves_to(position); });
}

// Like a real window, it keeps to its minimum size and reports the size it took.
std::expected<void, Error> MemoryWindow::set_inner_size(PhysicalSize size) {
  return operate(
      "set_inner_size",
      "set_inner_size(" + std::to_string(size.width) + "x" + std::to_string(size.height) + ")",
      [&] {
        user_resizes_to({std::max(size.width, state.minimum_size.width),
                         std::max(size.height, state.minimum_size.height)});
      });
}

std::expected<void, Error> MemoryWindow::maximize() {
  return operate("maximize", "maximize", [&] { state.maximized = true; });
}

std::expected<void, Error> MemoryWindow::set_fullscreen(bool fullscreen) {
  return operate("set_fullscreen", "set_fullscreen(" + to_text(fullscreen) + ")",
                 [&] { state.fullscreen = fullscreen; });
}

std::expected<void, Error> MemoryWindow::show() {
  return operate("show", "show", [&] { state.visible = true; });
}

std::expected<void, Error> MemoryWindow::set_focus() {
  return operate("set_focus", "set_focus", [] {});
}

void MemoryWindow::listen(platform::WindowEvents events) {
  listeners_.push_back(std::move(events));
}

void MemoryWindow::report_moved() {
  if (!state.knows_position) return;
  for (const auto& events : listeners_) {
    if (events.moved) events.moved(state.outer_position);
  }
}

void MemoryWindow::report_resized() {
  for (const auto& events : listeners_) {
    if (events.resized) events.resized(state.inner_size);
  }
}

}  // namespace vornake::fakes
