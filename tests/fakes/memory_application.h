// An application held in memory, for testing the rules every backend shares: its event loop
// runs posted work in order until it is told to stop, its windows are MemoryWindows that the
// test closes as a user would, and it keeps one log of what happened to them. Told to stop, it
// ends the application at once, as AppKit does, and then once more when its loop returns, as
// GTK does. The process ends with status 0 when the application has ended, so a test that
// runs it is a death test.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/application.h"

namespace vornake::fakes {

class MemoryApplication final : public platform::Application {
 public:
  void post(std::function<void()> work) override;

  // The user closes the window labelled `label`: it goes, as a native window does.
  void user_closes(std::string_view label) { window_closed(label); }
  // The system asks the running application to show itself again.
  bool system_reopens(bool has_visible_windows) { return answer_reopen(has_visible_windows); }
  // A later start of the application hands over to this one.
  void later_start_hands_over() { handed_over(); }

  // "<label>: <operation>" for every operation that took effect on a window, in order.
  const std::vector<std::string>& window_log() const { return window_log_; }

 protected:
  std::expected<std::unique_ptr<platform::Window>, platform::Error> make_window(
      const platform::WindowSettings& window, const platform::WebViewSettings&) override;
  // Aborts when no work is left and nothing has stopped it: the test would otherwise hang.
  void run_event_loop() override;
  void stop_event_loop() override;
  [[noreturn]] void end_process() override;

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> work_;
  bool stopped_ = false;
  std::vector<std::string> window_log_;
};

}  // namespace vornake::fakes
