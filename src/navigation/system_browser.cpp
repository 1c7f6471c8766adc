#include "src/navigation/system_browser.h"

#include <sys/wait.h>

#include <utility>
#include <vector>

#include "support/child_process.h"
#include "support/message.h"
#include "support/standard_error.h"
#include "support/threads.h"

namespace vornake {

namespace {

// Ends a handoff: writes its failure, if any, as one line (in one write, so that lines from
// waiting threads do not mix), then tells whoever asked to know.
void finish_handoff(std::string_view url_text, const std::expected<void, std::string>& outcome,
                    const std::function<void()>& on_finished) {
  if (!outcome) {
    support::write_to_standard_error(support::fill(
        "vornake: could not open {} in the system browser: {}\n", {url_text, outcome.error()}));
  }
  if (on_finished) on_finished();
}

}  // namespace

std::string quote_command(std::span<const std::string> command) {
  std::string quoted;
  for (const std::string& element : command) {
    if (!quoted.empty()) quoted += ' ';
    quoted += '"';
    for (const char c : element) {
      if (c == '"' || c == '\\') quoted += '\\';
      quoted += c;
    }
    quoted += '"';
  }
  return quoted;
}

std::expected<pid_t, std::string> start_launcher(std::span<const std::string> command) {
  auto child = support::start_child(command);
  if (!child) return std::unexpected(std::move(child.error()));
  return child->pid;
}

std::expected<void, std::string> await_launcher(pid_t child, std::span<const std::string> command) {
  const auto wait_status = support::wait_for_child(child);
  if (!wait_status) return std::unexpected(wait_status.error());
  if (WIFEXITED(*wait_status) && WEXITSTATUS(*wait_status) == 0) return {};
  return std::unexpected(support::fill("Launcher {} failed with {}",
                                       {quote_command(command),
                                        support::describe_ending(*wait_status)}));
}

void SystemBrowser::open(const url::Url& url) const {
  std::string url_text(url.href());
  if (url.scheme() == "file") {
    // A page must not be able to make the system open, or run, a local file.
    finish_handoff(url_text, std::unexpected("local files are not opened in the system browser"),
                   on_finished_);
    return;
  }
  std::vector<std::string> command(launcher_.begin(), launcher_.end());
  command.emplace_back(url_text);
  const std::expected<pid_t, std::string> child = start_launcher(command);
  if (!child) {
    finish_handoff(url_text, std::unexpected(child.error()), on_finished_);
    return;
  }

  const auto waiting = support::start_detached_thread(
      "launcher-wait",
      [child = *child, command = std::move(command), url_text, on_finished = on_finished_] {
        finish_handoff(url_text, await_launcher(child, command), on_finished);
      });
  if (!waiting) {
    // Waiting here would hold the window for as long as the launcher runs. The launcher is
    // left to end on its own, unreaped, and how it ends goes untold.
    support::write_to_standard_error(support::fill(
        "vornake: the launcher opening {} is not awaited: {}\n", {url_text, waiting.error()}));
    if (on_finished_) on_finished_();
  }
}

}  // namespace vornake
