// The handoff with real launcher processes.
#include "src/navigation/system_browser.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <map>

#include "support/os_error.h"
#include "tests/shell/launcher_fixture.h"

namespace vornake {
namespace {

class SystemBrowserTest : public LauncherFixture {
 protected:
  // Opens `url` with `launcher` and returns what reached this process's standard error and
  // output by the time the handoff was over.
  std::pair<std::string, std::string> open_with(std::span<const std::string_view> launcher,
                                                std::string_view url) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    browser(launcher).open(parse(url));
    EXPECT_TRUE(wait_for_handoffs(++opened_)) << url;
    std::string output = testing::internal::GetCapturedStdout();
    return {testing::internal::GetCapturedStderr(), output};
  }

 private:
  int opened_ = 0;
};

TEST_F(SystemBrowserTest, FailuresAreOneLineOnStandardError) {
  const std::string exits_1 = script("exits-1", "exit 1\n");
  const std::string killed = script("killed", "kill -9 $$\n");
  const std::string not_executable = script("not-executable", "exit 0\n", false);
  const std::string missing = (folder_ / "missing").string();
  const std::string url = "https://example.com/a";
  struct Case {
    std::string program;
    std::string failure;
  };
  const Case cases[] = {
      {missing, support::os_error_text(ENOENT)},
      {not_executable, support::os_error_text(EACCES)},
      {exits_1, "Launcher \"" + exits_1 + "\" \"--\" \"" + url +
                    "\" failed with exit status 1 (wait status 256)"},
      {killed,
       "Launcher \"" + killed + "\" \"--\" \"" + url + "\" failed with signal 9 (wait status 9)"},
  };
  for (const auto& c : cases) {
    const std::array<std::string_view, 2> launcher{c.program, "--"};
    const auto [error, output] = open_with(launcher, url);
    EXPECT_EQ(error,
              "vornake: could not open " + url + " in the system browser: " + c.failure + "\n");
    EXPECT_EQ(output, "");
  }
}

TEST_F(SystemBrowserTest, SuccessIsSilentAndTheLauncherOutputGoesNowhere) {
  const std::string chatty = script("chatty", "echo out; echo err >&2; exit 0\n");
  const std::array<std::string_view, 1> launcher{chatty};
  EXPECT_EQ(open_with(launcher, "https://example.com/"),
            std::make_pair(std::string(), std::string()));
}

TEST_F(SystemBrowserTest, TheUrlIsOneArgumentExactlyAsSerialised) {
  // An opaque path keeps spaces, quotes and angle brackets; a path may start with "-".
  const url::Url unusual = parse("mailto:\"Team Lead\" <-lead@vornake.example>");
  ASSERT_EQ(unusual.href(), "mailto:\"Team Lead\" <-lead@vornake.example>");
  const auto [error, output] = open_with(recording_launcher(), unusual.href());
  EXPECT_EQ(error, "");
  open_with(recording_launcher(), "https://example.com/-rf ?q='x'");
  EXPECT_EQ(launches(), (std::vector<std::vector<std::string>>{
                            {"--fixed", std::string(unusual.href())},
                            {"--fixed", "https://example.com/-rf%20?q=%27x%27"},
                        }));
}

TEST_F(SystemBrowserTest, LocalFilesAreNeverHandedToTheLauncher) {
  const auto [error, output] = open_with(recording_launcher(), "file:///etc/passwd");
  EXPECT_EQ(error,
            "vornake: could not open file:///etc/passwd in the system browser: local files are "
            "not opened in the system browser\n");
  EXPECT_TRUE(launches().empty());
}

TEST_F(SystemBrowserTest, OpenReturnsWhileTheLauncherStillRuns) {
  // The launcher runs until it reads a line from a FIFO, which the test writes only after
  // open() has returned; or, so that an open() that waits fails the test instead of hanging
  // it, until it gives up 20 seconds later.
  const std::filesystem::path release = folder_ / "release";
  ASSERT_EQ(::mkfifo(release.c_str(), 0600), 0);
  const std::string waiting = script(
      "waiting", "exec timeout 20 sh -c 'read line < \"$0\"' \"" + release.string() + "\"\n");
  const std::array<std::string_view, 1> launcher{waiting};
  browser(launcher).open(parse("https://example.com/"));
  ASSERT_EQ(finished_handoffs(), 0);
  // Opening the FIFO for writing waits for the launcher to open it for reading.
  std::ofstream(release) << "go\n";
  EXPECT_TRUE(wait_for_handoffs(1));
}

TEST_F(SystemBrowserTest, WithoutAThreadToWaitOnTheLauncherIsNotAwaited) {
  // A default thread stack larger than any address space makes every thread start fail.
  pthread_attr_t defaults;
  ASSERT_EQ(::pthread_getattr_default_np(&defaults), 0);
  pthread_attr_t unstartable;
  ASSERT_EQ(::pthread_attr_init(&unstartable), 0);
  ASSERT_EQ(::pthread_attr_setstacksize(&unstartable, std::size_t{1} << 50), 0);
  ASSERT_EQ(::pthread_setattr_default_np(&unstartable), 0);
  // As above, the launcher runs until the test releases it; waiting for it here would hang
  // open() for 20 seconds and show in the handoffs counted by then.
  const std::filesystem::path release = folder_ / "release";
  ASSERT_EQ(::mkfifo(release.c_str(), 0600), 0);
  const std::string waiting = script(
      "waiting", "exec timeout 20 sh -c 'read line < \"$0\"' \"" + release.string() + "\"\n");
  const std::array<std::string_view, 1> launcher{waiting};

  testing::internal::CaptureStderr();
  browser(launcher).open(parse("https://example.com/"));
  const std::string error = testing::internal::GetCapturedStderr();
  ::pthread_setattr_default_np(&defaults);
  ::pthread_attr_destroy(&unstartable);
  ::pthread_attr_destroy(&defaults);

  EXPECT_EQ(finished_handoffs(), 1);
  EXPECT_EQ(error, "vornake: the launcher opening https://example.com/ is not awaited: " +
                       support::os_error_text(EAGAIN) + "\n");
  // The launcher is this process's unreaped child until the test reaps it.
  std::ofstream(release) << "go\n";
  EXPECT_GT(::waitpid(-1, nullptr, 0), 0);
}

TEST_F(SystemBrowserTest, ASignalDuringTheWaitDoesNotEndIt) {
  // A handler installed without SA_RESTART makes waitpid fail with EINTR when it runs. The
  // launcher is awaited on this thread, where the process's SIGALRM is delivered.
  struct sigaction on_alarm {};
  on_alarm.sa_handler = [](int) {};
  struct sigaction previous {};
  ASSERT_EQ(::sigaction(SIGALRM, &on_alarm, &previous), 0);
  const itimerval every_20ms{{0, 20'000}, {0, 20'000}};
  ASSERT_EQ(::setitimer(ITIMER_REAL, &every_20ms, nullptr), 0);

  const std::vector<std::string> slow{script("slow", "sleep 0.3; exit 0\n")};
  const auto child = start_launcher(slow);
  const auto awaited = child ? await_launcher(*child, slow) : std::unexpected(child.error());

  const itimerval off{};
  ::setitimer(ITIMER_REAL, &off, nullptr);
  ::sigaction(SIGALRM, &previous, nullptr);
  EXPECT_TRUE(awaited.has_value()) << awaited.error();
}

TEST_F(SystemBrowserTest, TheLauncherStartsWithSignalsAsAFreshProgramHasThem) {
  // A shell that ignores SIGPIPE (as `nohup` or a pipeline's parent may) passes that on to
  // every program it starts, and so does a thread that blocks a signal. The launcher reports
  // what it inherited: the masks of ignored and blocked signals of the program it becomes
  // (the shell itself blocks signals while it waits for a child).
  const std::filesystem::path report = folder_ / "signals";
  const std::vector<std::string> reporting{
      script("reporting",
             "exec grep -E '^Sig(Ign|Blk):' /proc/self/status > \"" + report.string() + "\"\n")};
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous {};
  ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &previous), 0);
  sigset_t usr1;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  sigset_t previous_mask;
  ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &usr1, &previous_mask), 0);

  const auto child = start_launcher(reporting);
  const auto awaited = child ? await_launcher(*child, reporting) : std::unexpected(child.error());

  ::pthread_sigmask(SIG_SETMASK, &previous_mask, nullptr);
  ::sigaction(SIGPIPE, &previous, nullptr);
  ASSERT_TRUE(awaited.has_value()) << awaited.error();
  std::ifstream lines(report);
  std::string name;
  std::string hex_mask;
  std::map<std::string, unsigned long long> masks;
  while (lines >> name >> hex_mask) masks[name] = std::stoull(hex_mask, nullptr, 16);
  ASSERT_EQ(masks.size(), 2u);
  EXPECT_EQ(masks["SigIgn:"] & (1ULL << (SIGPIPE - 1)), 0u) << "SIGPIPE is ignored";
  EXPECT_EQ(masks["SigBlk:"], 0u);
}

TEST(QuoteCommand, QuotesEveryElementAndEscapesQuotesAndBackslashes) {
  const std::vector<std::string> command{"/usr/bin/open", "--", "https://a.example/\"x\"\\y", ""};
  EXPECT_EQ(quote_command(command), R"("/usr/bin/open" "--" "https://a.example/\"x\"\\y" "")");
}

}  // namespace
}  // namespace vornake
