// A window of the window shell on AppKit: an NSWindow, its geometry in physical pixels through
// the portable screen-space conversions, its modes, and its events from its delegate.
#pragma once

#import <AppKit/AppKit.h>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/cocoa/web_view_cocoa.h"
#include "platform/window.h"
#include "platform/window_listeners.h"

namespace vornake::platform::cocoa {

class WindowCocoa final : public platform::Window {
 public:
  // Creates the window, not shown, with its web view answering `schemes` (which outlive it),
  // its page loading. `closed` runs when the window has closed (the user closed it); it may
  // destroy this object.
  static std::expected<std::unique_ptr<WindowCocoa>, Error> create(
      const WindowSettings& window, const WebViewSettings& web_view,
      const std::vector<CustomScheme>& schemes, std::function<void()> closed);

  ~WindowCocoa() override;
  WindowCocoa(const WindowCocoa&) = delete;
  WindowCocoa& operator=(const WindowCocoa&) = delete;

  std::string_view label() const override { return label_; }
  // AppKit always knows where its windows are and places them where asked.
  bool knows_position() const override { return true; }

  std::expected<PhysicalSize, Error> inner_size() const override;
  std::expected<PhysicalPosition, Error> outer_position() const override;
  std::expected<bool, Error> is_maximized() const override;
  std::expected<bool, Error> is_minimized() const override;
  std::expected<bool, Error> is_visible() const override;
  std::expected<bool, Error> is_decorated() const override;
  std::expected<bool, Error> is_resizable() const override;
  std::expected<bool, Error> is_fullscreen() const override;
  std::expected<std::vector<Monitor>, Error> monitors() const override;

  std::expected<void, Error> set_decorations(bool decorated) override;
  std::expected<void, Error> set_outer_position(PhysicalPosition position) override;
  std::expected<void, Error> set_inner_size(PhysicalSize size) override;
  std::expected<void, Error> maximize() override;
  std::expected<void, Error> set_fullscreen(bool fullscreen) override;
  std::expected<void, Error> show() override;
  std::expected<void, Error> set_focus() override;

  void listen(WindowEvents events) override { listeners_.add(std::move(events)); }
  platform::WebView* web_view() override { return web_view_.get(); }

  // What the window's delegate reports.
  void moved();
  void resized();
  void close_requested();
  void closed();

 private:
  WindowCocoa(std::string label, NSWindow* window, std::unique_ptr<WebViewCocoa> web_view,
              std::function<void()> closed);
  // The window is on screen: a full-screen mode asked for before is entered now.
  std::expected<void, Error> shown();

  std::string label_;
  NSWindow* window_;
  id<NSWindowDelegate> delegate_;
  std::unique_ptr<WebViewCocoa> web_view_;
  std::function<void()> closed_;
  // AppKit reports the moves and resizes this program asked for too; the listeners hear only
  // what they do not know.
  WindowListeners listeners_;
  // AppKit is closing the window: it is not closed again when this object goes.
  bool closing_ = false;
  // The full-screen mode asked for while the window was not on screen, entered once it is.
  std::optional<bool> fullscreen_when_shown_;
};

}  // namespace vornake::platform::cocoa
