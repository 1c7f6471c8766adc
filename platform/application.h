// The window shell: the application with its main-thread event loop, and the windows with
// their web views. A backend (platform/gtk/, platform/cocoa/) implements it; everything
// above it decides policy and hands the backend settings and handlers.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/custom_scheme.h"
#include "platform/error.h"
#include "platform/geometry.h"
#include "platform/instance.h"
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
  // This process's claim to be the one running instance (claim_instance), kept for the life
  // of the process; later starts are heard through it. On macOS it hears nothing:
  // LaunchServices keeps a bundle to one instance and reports a reopen instead.
  std::unique_ptr<InstanceClaim> instance{};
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

// The application's rules, the same on every platform, over a few hooks that each backend
// implements: window labels are unique; the window-created listeners see a window before it
// is first shown, and a window they closed is not shown; the last window closing raises the
// exit request and ends the application unless it is answered with `stay`; the ready and exit
// events run once each.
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
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Creates a window with its web view, then shows and focuses it. The window shell owns it.
  // Once shown, the window's web view has the keyboard focus, so typing and the Edit entries
  // reach the page without a click.
  std::expected<void, Error> create_window(const WindowSettings& window,
                                           const WebViewSettings& web_view);

  // The open windows.
  std::vector<Window*> windows();

  // Ends the application as the Quit entry does: the event loop stops, the exit event runs
  // once, and the process exits with status 0. No window gets a close request.
  void quit() { stop_event_loop(); }

  // Runs `work` on the main thread, later, in the event loop. Callable from any thread.
  virtual void post(std::function<void()> work) = 0;

  // Runs the event loop on the calling thread, the main thread. The process ends from
  // inside it.
  [[noreturn]] void run(Events events);

 protected:
  Application() = default;

  // --- What each backend implements --------------------------------------------------------

  // Creates a window with its web view, its page loading, without showing it. The backend
  // calls window_closed() once the native window has gone.
  virtual std::expected<std::unique_ptr<Window>, Error> make_window(
      const WindowSettings& window, const WebViewSettings& web_view) = 0;
  // Runs the event loop; calls event_loop_ready() once it runs, and returns when it has
  // stopped (or never, where the platform ends the process from inside the loop).
  virtual void run_event_loop() = 0;
  // Makes the event loop stop, after which the application ends (end_application). Safe to
  // call more than once.
  virtual void stop_event_loop() = 0;
  // Ends the process with status 0, once the exit event has run.
  [[noreturn]] virtual void end_process() = 0;

  // --- What the backend reports ------------------------------------------------------------

  // The event loop runs: the ready event, once.
  void event_loop_ready();
  // The native window labelled `label` has gone (the user closed it): it is released, and
  // the last one raises the exit request.
  void window_closed(std::string_view label);
  // The application ends: the exit event, once. Called by run() when the event loop returns,
  // and by a backend whose platform ends the process from inside the loop.
  void end_application();
  // The system asks the running application to show itself again: the reopen listener's
  // answer, or `has_visible_windows` when there is none.
  bool answer_reopen(bool has_visible_windows);
  // A later start of the application handed over to this one: every window is presented
  // (shown, unminimized, raised, focused). Not the reopen rule, which leaves a minimized
  // window as it is: on macOS that rule follows the system's activation of the application,
  // which the user sees in the menu bar and the Dock, whereas elsewhere a hand-over that
  // presented nothing would show the user nothing at all.
  void handed_over();

 private:
  std::map<std::string, std::unique_ptr<Window>, std::less<>> windows_;
  Events events_;
  bool ended_ = false;
};

// Creates the application and its event loop. Call once, on the main thread.
std::expected<std::unique_ptr<Application>, Error> create_application(ApplicationSettings settings);

}  // namespace vornake::platform
