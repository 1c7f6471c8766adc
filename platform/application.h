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

#include "platform/custom_scheme.h"
#include "platform/error.h"
#include "platform/geometry.h"
#include "platform/menu.h"
#include "platform/web_view.h"
#include "platform/web_view_handlers.h"
#include "platform/window.h"

namespace vornake::platform {

// What the window shell needs of the application's identity.
struct ApplicationIdentity {
  std::string product_name{};
  // Reverse-domain; names the web view's data folders and the desktop entry.
  std::string identifier{};
  // The default window icon: RGBA, 8 bits per channel, rows top to bottom.
  int icon_width = 0;
  int icon_height = 0;
  std::span<const std::uint8_t> icon_rgba{};
};

struct ApplicationSettings {
  ApplicationIdentity identity{};
  // Registered before any web view exists.
  std::vector<CustomScheme> schemes{};
  // Builds the application menu while the application is assembled; none when empty.
  MenuBuilder menu{};
  // Asked for every download any web view starts; empty leaves the engine's behaviour.
  std::function<DownloadDecision(const DownloadRequest&)> download{};
};

struct WindowSettings {
  std::string label{};
  std::string title{};
  LogicalSize inner_size{};
  LogicalSize min_inner_size{};
  bool resizable = true;
  // Centred on the primary monitor's work area (see centred_in).
  bool centred = false;
};

enum class ExitAnswer { exit, stay };

class Application {
 public:
  struct Events {
    // Runs once, on the main thread, when the event loop is running.
    std::function<void(Application&)> ready{};
    // Runs on the main thread for every window right after it has been created and
    // registered, before the creating call returns and before the window is first shown: what
    // it changes is what the window is first seen with. The window is shown (and focused)
    // after it, unless it has shown the window itself.
    std::function<void(Window&)> window_created{};
    // The last window has closed. Answering `stay` keeps the application running without
    // windows; empty exits.
    std::function<ExitAnswer()> exit_requested{};
    // Runs once, on the main thread, when the application ends: after its last window has
    // closed, or when it is told to quit. The process then exits with status 0.
    std::function<void(Application&)> exit{};
    // The user activated the running application again (the Dock icon), with whether a
    // window is visible; the answer goes back to the system. Not every platform has it.
    std::function<bool(bool has_visible_windows)> reopen{};
  };

  virtual ~Application() = default;

  // Creates a window with its web view, then shows and focuses it. The window shell owns it.
  virtual std::expected<void, Error> create_window(const WindowSettings& window,
                                                   const WebViewSettings& web_view) = 0;

  // The open windows.
  virtual std::vector<Window*> windows() = 0;

  // Ends the application as the Quit entry does: the event loop stops, the exit event runs
  // once, and the process exits with status 0. No window gets a close request.
  virtual void quit() = 0;

  // Runs `work` on the main thread, later, in the event loop. Callable from any thread.
  virtual void post(std::function<void()> work) = 0;

  // Runs the event loop on the calling thread, the main thread. The process ends from
  // inside it.
  [[noreturn]] virtual void run(Events events) = 0;
};

// Creates the application and its event loop. Call once, on the main thread.
std::expected<std::unique_ptr<Application>, Error> create_application(ApplicationSettings settings);

}  // namespace vornake::platform
