// The window shell: the application with its main-thread event loop, and the windows with
// their web views. A backend (platform/gtk/, platform/cocoa/) implements it; everything
// above it decides policy and hands the backend settings and handlers.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/geometry.h"
#include "platform/navigation.h"
#include "platform/window.h"

namespace vornake::platform {

// What the window shell needs of the application's identity.
struct ApplicationIdentity {
  std::string product_name;
  // Reverse-domain; names the web view's data folders and the desktop entry.
  std::string identifier;
  // The default window icon: RGBA, 8 bits per channel, rows top to bottom.
  int icon_width = 0;
  int icon_height = 0;
  std::span<const std::uint8_t> icon_rgba;
};

struct WindowSettings {
  std::string label;
  std::string title;
  LogicalSize inner_size;
  LogicalSize min_inner_size;
  bool resizable = true;
  // Centred on the primary monitor's work area (see centred_in).
  bool centred = false;
};

struct WebViewSettings {
  // The page the web view opens, as a remote page.
  std::string url;
  NavigationHandlers handlers;
};

class Application {
 public:
  struct Events {
    // Runs once, on the main thread, when the event loop is running.
    std::function<void(Application&)> ready;
    // Runs on the main thread for every window right after it has been created, before the
    // creating call returns. The window is shown by then.
    std::function<void(Window&)> window_created;
    // Runs once, on the main thread, when the application ends: after its last window has
    // closed, or when it is told to quit. The process then exits with status 0.
    std::function<void(Application&)> exit;
  };

  virtual ~Application() = default;

  // Creates a window with its web view, shows and focuses it. The window shell owns it.
  virtual std::expected<void, Error> create_window(const WindowSettings& window,
                                                   const WebViewSettings& web_view) = 0;

  // The open windows.
  virtual std::vector<Window*> windows() = 0;

  // Runs the event loop on the calling thread, the main thread. The process ends from
  // inside it.
  [[noreturn]] virtual void run(Events events) = 0;
};

// Creates the application and its event loop. Call once, on the main thread.
std::expected<std::unique_ptr<Application>, Error> create_application(
    const ApplicationIdentity& identity);

}  // namespace vornake::platform
