// Start-up's failures stop the process: one report naming the thread, the place and the
// message on standard error, then SIGABRT.
#include "src/startup/startup.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <span>
#include <string>

#include "src/startup/fatal.h"
#include "src/startup/process.h"
#include "support/os_error.h"
#include "support/threads.h"

namespace vornake {
namespace {

// The report's message must stand exactly as given, at the end of its one line.
std::string report_ending_with(const std::string& message) {
  return "^vornake: fatal error on thread 'main' at src/startup/startup\\.cpp:[0-9]+: " + message +
         "\n$";
}

// `text` as a regular expression that matches it alone.
std::string escaped(const std::string& text) {
  std::string pattern;
  for (const char c : text) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
  return pattern;
}

TEST(StartupDeathTest, AnAppAddressThatDoesNotParseStops) {
  EXPECT_EXIT(start("https://[::1"), testing::KilledBySignal(SIGABRT),
              report_ending_with("APP_URL \\(https://\\[::1\\) is not a valid URL: invalid "
                                 "IPv6 address"));
  EXPECT_EXIT(start("vornake"), testing::KilledBySignal(SIGABRT),
              report_ending_with("APP_URL \\(vornake\\) is not a valid URL: relative URL "
                                 "without a base"));
}

TEST(StartupDeathTest, AnAppAddressWithoutHostStops) {
  EXPECT_EXIT(start("data:text/plain,x"), testing::KilledBySignal(SIGABRT),
              report_ending_with("APP_URL \\(data:text/plain,x\\) has no host"));
}

TEST(StartupDeathTest, ARandomSourceThatCannotBeReadStops) {
  const integration::RandomSource failing = [](std::span<std::uint8_t>) { return EIO; };
  EXPECT_EXIT(start("https://vornake.example", failing), testing::KilledBySignal(SIGABRT),
              report_ending_with("cannot read the system random source: " +
                                 escaped(support::os_error_text(EIO))));
}

TEST(StartupDeathTest, AnApplicationThatCannotBeBuiltStops) {
  const SetupStep setup(*url::Url::parse("https://vornake.example/app"), "vornake.example",
                        "Vornake", SystemBrowser({}), {});
  window_state::Persistence window_state({}, {}, [] { return std::nullopt; });
  // As in the shell, the process is prepared (its main thread named) before the run.
  EXPECT_EXIT((prepare_process(), run(std::unexpected(platform::Error{"no display (os error 6)"}),
                                      setup, window_state)),
              testing::KilledBySignal(SIGABRT),
              report_ending_with("error while running Vornake: no display \\(os error 6\\)"));
}

TEST(StartupDeathTest, AStopOnAnotherThreadNamesThatThread) {
  EXPECT_EXIT(
      (void)support::run_on_thread("context", 8 * 1024 * 1024, [] { fatal_stop("built wrong"); }),
      testing::KilledBySignal(SIGABRT),
      "^vornake: fatal error on thread 'context' at tests/shell/startup_test\\.cpp:[0-9]+: "
      "built wrong\n$");
}

}  // namespace
}  // namespace vornake
