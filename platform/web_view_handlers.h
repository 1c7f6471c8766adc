// What a web view asks the shell, as request values, and what the shell answers, as decision
// values. The backend turns its engine's callbacks into these requests and applies the
// answers; it decides nothing itself. An empty handler leaves the engine's own behaviour.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vornake::platform {

// --- Navigation -------------------------------------------------------------------------------

struct NavigationRequest {
  // The request URL as the engine gives it; the shell parses it with its own parser.
  std::string url{};
  // Whether the main frame navigates; nullopt where the engine does not tell.
  std::optional<bool> main_frame{};
  bool redirect = false;
  bool user_initiated = false;
  // Marked as a download (a link with a download attribute), where the engine can tell.
  bool download = false;
};

enum class NavigationDecision { allow, cancel };

// A link, form or script asking for a new window. The shell never creates one.
struct NewWindowRequest {
  std::string url{};
  bool user_initiated = false;
};

// --- Web content --------------------------------------------------------------------------

struct MediaCaptureRequest {
  bool audio = false;
  bool video = false;
};

enum class PermissionDecision { grant, deny };

// A permission the page asks for other than media capture (notifications, geolocation, …).
struct OtherPermissionRequest {
  std::string kind{};
};

struct FileChooserRequest {
  bool multiple = false;
  bool directories = false;
};

// Run the platform's open dialog with these choices, or hand the page nothing.
struct FileChooserDecision {
  bool show_dialog = false;
  bool files = true;
  bool multiple = false;
  bool directories = false;
};

enum class ScriptDialogKind { alert, confirm, prompt, before_unload };

struct ScriptDialogRequest {
  ScriptDialogKind kind = ScriptDialogKind::alert;
  std::string message{};
  std::string default_text{};  // prompt only
};

// Shown nothing; the page gets `confirmed` (confirm, before-unload) or `text` (prompt; none
// is null).
struct ScriptDialogAnswer {
  bool confirmed = false;
  std::optional<std::string> text{};
};

enum class DropPhase { enter, over, drop, leave };

struct DropEvent {
  DropPhase phase = DropPhase::enter;
  // Local paths of the dragged files, where known (not before the drop on every platform).
  std::vector<std::string> paths{};
  // Relative to the web view, in logical pixels.
  double x = 0;
  double y = 0;
};

// Claimed: the shell takes the drag (copy cursor) and the page sees none of it.
enum class DropDecision { claim, pass };

enum class ExtraMouseButton { back, forward };
enum class MouseButtonPhase { press, release };

// The keyboard modifiers held during a mouse event; `meta` is Command on macOS, Super on Linux.
struct KeyModifiers {
  bool control = false;
  bool meta = false;
  bool shift = false;
  bool alt = false;
};

struct MouseButtonEvent {
  ExtraMouseButton button = ExtraMouseButton::back;
  MouseButtonPhase phase = MouseButtonPhase::press;
  // The pointer, relative to the web view, in logical pixels.
  double x = 0;
  double y = 0;
  // The same point on the screen: the window's screen position plus the point.
  double screen_x = 0;
  double screen_y = 0;
  // The platform's mask of the mouse buttons held once the event has happened, as it gives it:
  // bit 0 primary, 1 secondary, 2 middle, 3 back, 4 forward (macOS's pressed-buttons mask and
  // the DOM's `buttons` alike).
  unsigned buttons = 0;
  // A release has the count of the press it ends.
  int click_count = 1;
  KeyModifiers modifiers{};
};

enum class MouseButtonDecision { handled, pass };

// --- Responses and the page's life ---------------------------------------------------------

// A response to a main-frame or frame navigation, before its content is shown.
struct ResponseRequest {
  std::string url{};
  std::string mime_type{};
  // Whether the engine can display the content itself.
  bool can_show = false;
};

// `show` hands the content to the page, displayable or not; `download` makes it a download.
enum class ResponseDecision { show, download };

enum class LoadFailureKind {
  // The network, the host or the server could not be reached.
  unreachable,
  // Stopped: by a newer load, by the user, or by a navigation decision.
  cancelled,
  other,
};

// A main-frame load that failed.
struct LoadFailure {
  std::string url{};
  LoadFailureKind kind = LoadFailureKind::other;
  std::string message{};
};

enum class WebProcessEnd { crashed, exceeded_memory_limit, ended_by_shell };

// --- Downloads, answered for the whole application ------------------------------------------

struct DownloadRequest {
  std::string url{};
};

enum class DownloadDecision { allow, cancel };

class WebView;

struct WebViewHandlers {
  // Asked before every navigation of the page and of its frames.
  std::function<NavigationDecision(const NavigationRequest&)> navigation{};
  // Told of every request for a new window; none is ever created.
  std::function<void(const NewWindowRequest&)> new_window{};
  std::function<PermissionDecision(const MediaCaptureRequest&)> media_capture{};
  std::function<PermissionDecision(const OtherPermissionRequest&)> other_permission{};
  std::function<FileChooserDecision(const FileChooserRequest&)> file_chooser{};
  std::function<ScriptDialogAnswer(const ScriptDialogRequest&)> script_dialog{};
  std::function<DropDecision(const DropEvent&)> drop{};
  // Given the web view the button was used over, to act on its page.
  std::function<MouseButtonDecision(const MouseButtonEvent&, WebView&)> mouse_button{};
  std::function<ResponseDecision(const ResponseRequest&)> response{};
  // The main frame finished loading a page (not a page the shell showed with
  // WebView::show_substitute_page).
  std::function<void(const std::string& url, WebView&)> load_finished{};
  std::function<void(const LoadFailure&, WebView&)> load_failed{};
  // The process that ran the page ended; the view is blank until it loads again.
  std::function<void(WebProcessEnd, WebView&)> web_process_ended{};
  // The system reports that the network can be reached again.
  std::function<void(WebView&)> network_available{};
};

}  // namespace vornake::platform
