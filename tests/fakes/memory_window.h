// A window held in memory, for testing what is built on the window interface: it keeps its
// geometry and modes, logs every operation that takes effect, fails the queries and
// operations it is told to fail, and reports moves and resizes to its listeners, whether an
// operation or the test caused them.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window.h"

namespace vornake::fakes {

class MemoryWindow final : public platform::Window {
 public:
  struct State {
    platform::PhysicalSize inner_size{800, 600};
    platform::PhysicalPosition outer_position{100, 50};
    platform::PhysicalSize minimum_size{};  // set_inner_size gives at least this much
    bool maximized = false;
    bool minimized = false;
    bool visible = true;
    bool decorated = true;
    bool resizable = true;
    bool fullscreen = false;
    // False: like a window on Wayland, it fails outer_position and set_outer_position and
    // reports no moves.
    bool knows_position = true;
    std::vector<platform::Monitor> monitors{{{{0, 0}, {1920, 1080}}}};
  };

  explicit MemoryWindow(std::string label);

  State state;
  // Called with the log entry of each operation, after it took effect and reported its
  // events: a way to make something else happen in the middle of an operation.
  std::function<void(std::string_view operation)> after_operation;

  // From now on the query or operation of this name fails.
  void fail(std::string_view name);

  // The operations that took effect, in order: "set_decorations(false)",
  // "set_outer_position(10,20)", "set_inner_size(800x600)", "maximize",
  // "set_fullscreen(true)", "show", "set_focus".
  const std::vector<std::string>& operations() const { return operations_; }
  bool has_listeners() const { return !listeners_.empty(); }

  // What the user does; the listeners hear of it as of a real window.
  void user_moves_to(platform::PhysicalPosition position);
  void user_resizes_to(platform::PhysicalSize size);
  void user_requests_close();

  std::string_view label() const override { return label_; }
  bool knows_position() const override { return state.knows_position; }
  std::expected<platform::PhysicalSize, platform::Error> inner_size() const override;
  std::expected<platform::PhysicalPosition, platform::Error> outer_position() const override;
  std::expected<bool, platform::Error> is_maximized() const override;
  std::expected<bool, platform::Error> is_minimized() const override;
  std::expected<bool, platform::Error> is_visible() const override;
  std::expected<bool, platform::Error> is_decorated() const override;
  std::expected<bool, platform::Error> is_resizable() const override;
  std::expected<bool, platform::Error> is_fullscreen() const override;
  std::expected<std::vector<platform::Monitor>, platform::Error> monitors() const override;

  std::expected<void, platform::Error> set_decorations(bool decorated) override;
  std::expected<void, platform::Error> set_outer_position(
      platform::PhysicalPosition position) override;
  std::expected<void, platform::Error> set_inner_size(platform::PhysicalSize size) override;
  std::expected<void, platform::Error> maximize() override;
  std::expected<void, platform::Error> set_fullscreen(bool fullscreen) override;
  std::expected<void, platform::Error> show() override;
  std::expected<void, platform::Error> set_focus() override;

  void listen(platform::WindowEvents events) override;
  // Persistence never reaches for a web view; the memory window has none.
  platform::WebView* web_view() override { return nullptr; }

 private:
  // The value, or the error "<name> failed" when the test asked for that.
  template <class T>
  std::expected<T, platform::Error> answer(std::string_view name, T value) const;
  // Unless the operation is to fail: logs `entry`, applies `change`, runs after_operation.
  std::expected<void, platform::Error> operate(std::string_view name, const std::string& entry,
                                               const std::function<void()>& change);

  void report_moved();
  void report_resized();

  std::string label_;
  std::set<std::string, std::less<>> failing_;
  std::vector<std::string> operations_;
  std::vector<platform::WindowEvents> listeners_;
};

}  // namespace vornake::fakes
