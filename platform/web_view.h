// A web view: the settings it is created with, as portable data that the backend only
// applies, and the handle that reaches it once it exists.
#pragma once

#include <chrono>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/web_view_handlers.h"

namespace vornake::platform {

// The engine's settings that the shell chooses. Each is applied as given.
struct WebPreferences {
  bool javascript = true;
  bool media_playback_requires_user_gesture = false;
  bool tabs_to_links = true;
  bool back_forward_gestures = false;
  bool developer_extras = false;
  bool media_stream = false;
  // The engine's simulated camera and microphone in place of the machine's devices (tests).
  bool mock_capture_devices = false;
  // Script may open windows without a user gesture (they still reach the new-window handler).
  bool javascript_can_open_windows = true;
};

struct UserScript {
  std::string source{};
  enum class Injection { document_start, document_end } injection = Injection::document_start;
  bool main_frame_only = true;
};

// A message a page posted with window.webkit.messageHandlers.<name>.postMessage(value).
struct ScriptMessage {
  // The value as text: a string as it is, anything else as JSON.
  std::string body{};
  // The URL of the frame that posted it, as far as the engine tells.
  std::string frame_url{};
  // The label of the window whose web view got it.
  std::optional<std::string> window_label{};
};

struct ScriptMessageHandler {
  std::string name{};
  // Called on the main thread, with the web view whose page posted the message (to answer it).
  std::function<void(const ScriptMessage&, WebView&)> handler{};
};

struct WebViewSettings {
  // The page the web view opens, as a remote page.
  std::string url{};
  WebPreferences preferences{};
  std::vector<UserScript> user_scripts{};
  std::vector<ScriptMessageHandler> message_handlers{};
  WebViewHandlers handlers{};
};

// The web view of a window, reached through the window; main thread only.
class WebView {
 public:
  virtual ~WebView() = default;

  // Runs `source` in the main frame; `done`, if given, gets the result as JSON text (or the
  // script's error) on the main thread.
  virtual void evaluate_script(
      const std::string& source,
      std::function<void(std::expected<std::string, Error>)> done = nullptr) = 0;
  // Loads `url` in the main frame, as a navigation the navigation handler is asked about.
  virtual void load(const std::string& url) = 0;
  // Shows `html`, a self-contained page, in place of the page at `url`, which stays the
  // current URL (a reload loads `url` again). Its load is not reported to load_finished.
  virtual void show_substitute_page(const std::string& html, const std::string& url) = 0;
  // Runs `work` on the main thread after `delay`, unless the web view is gone by then.
  virtual void run_later(std::chrono::milliseconds delay, std::function<void(WebView&)> work) = 0;
  virtual void reload() = 0;
  virtual void go_back() = 0;
  virtual void go_forward() = 0;
  // The main frame's URL; empty before the first load starts.
  virtual std::string url() const = 0;
};

}  // namespace vornake::platform
