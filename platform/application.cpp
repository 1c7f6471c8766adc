#include "platform/application.h"

#include <utility>

namespace vornake::platform {

std::expected<void, Error> Application::create_window(const WindowSettings& window,
                                                      const WebViewSettings& web_view) {
  if (windows_.contains(window.label)) {
    return std::unexpected(Error{"a window labelled \"" + window.label + "\" already exists"});
  }
  auto created = make_window(window, web_view);
  if (!created) return std::unexpected(created.error());
  // Registered before anything can see it, then shown only once the window-created listeners
  // have set it up, so that the user never sees it change at first.
  Window& added = *windows_.emplace(window.label, std::move(*created)).first->second;
  if (events_.window_created) events_.window_created(added);
  // The listeners may have closed it, and a window of the same label may have taken its place.
  if (const auto shown = windows_.find(window.label);
      shown != windows_.end() && shown->second.get() == &added) {
    return added.set_focus();
  }
  return {};
}

std::vector<Window*> Application::windows() {
  std::vector<Window*> open;
  open.reserve(windows_.size());
  for (const auto& [label, window] : windows_) open.push_back(window.get());
  return open;
}

void Application::run(Events events) {
  events_ = std::move(events);
  run_event_loop();
  end_application();
  end_process();
  // A call through a virtual function is not known not to return, whatever it is declared.
  std::unreachable();
}

void Application::event_loop_ready() {
  // Released once it has run.
  if (auto ready = std::exchange(events_.ready, nullptr)) ready(*this);
}

void Application::window_closed(std::string_view label) {
  const auto closed = windows_.find(label);
  if (closed == windows_.end()) return;
  windows_.erase(closed);
  // The application does not outlive its last window, unless the exit request is answered
  // with `stay`.
  if (windows_.empty() &&
      (!events_.exit_requested || events_.exit_requested() == ExitAnswer::exit)) {
    quit();
  }
}

void Application::end_application() {
  if (std::exchange(ended_, true)) return;
  if (events_.exit) events_.exit(*this);
}

bool Application::answer_reopen(bool has_visible_windows) {
  return events_.reopen ? events_.reopen(has_visible_windows) : has_visible_windows;
}

void Application::handed_over() {
  // As for any handler, a window that cannot be presented changes nothing else.
  for (Window* window : windows()) static_cast<void>(window->set_focus());
}

}  // namespace vornake::platform
