#include "src/lib/fatal.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace vornake {

namespace {

std::string current_thread_name() {
  char name[64] = {};
  if (::pthread_getname_np(::pthread_self(), name, sizeof name) != 0) return "unnamed";
  return name;
}

// One write(2) per report, retried only when interrupted or short, so that the report is
// not held in a stdio buffer that abort() would drop.
void write_all_to_stderr(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

void fatal_stop(std::string_view message, std::source_location where) {
  std::string report = "vornake: fatal error on thread '" + current_thread_name() + "' at " +
                       where.file_name() + ":" + std::to_string(where.line()) + ": ";
  report += message;
  report += '\n';
  write_all_to_stderr(report);
  std::abort();
}

}  // namespace vornake
