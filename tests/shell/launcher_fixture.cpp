#include "tests/shell/launcher_fixture.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>

namespace vornake {

void LauncherFixture::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vornake-launcher-XXXXXX");
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  folder_ = pattern;
  recorder_path_ =
      script("recorder", "for argument in \"$@\"; do printf '%s\\0' \"$argument\"; done >> \"" +
                             (folder_ / "record").string() + "\"\necho >> \"" +
                             (folder_ / "record").string() + "\"\n");
  failing_path_ = script("failing", "exit 1\n");
  recording_command_ = {recorder_path_, "--fixed"};
  failing_command_ = {failing_path_};
}

void LauncherFixture::TearDown() {
  // Every launcher has been reaped: the process has no child left, running or ended.
  const pid_t child = ::waitpid(-1, nullptr, WNOHANG);
  const int error = errno;
  EXPECT_EQ(child, -1);
  EXPECT_EQ(error, ECHILD);
  std::filesystem::remove_all(folder_);
}

std::filesystem::path LauncherFixture::script(std::string_view name, std::string_view body,
                                              bool executable) {
  const std::filesystem::path path = folder_ / name;
  std::ofstream(path) << "#!/bin/sh\n" << body;
  std::filesystem::permissions(
      path, executable ? std::filesystem::perms::owner_all
                       : std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  return path;
}

std::span<const std::string_view> LauncherFixture::recording_launcher() {
  return recording_command_;
}

std::span<const std::string_view> LauncherFixture::failing_launcher() { return failing_command_; }

std::vector<std::vector<std::string>> LauncherFixture::launches() const {
  std::vector<std::vector<std::string>> result;
  std::ifstream record(folder_ / "record");
  std::string line;
  while (std::getline(record, line)) {
    std::vector<std::string>& launch = result.emplace_back();
    std::istringstream arguments(line);
    std::string argument;
    while (std::getline(arguments, argument, '\0')) launch.push_back(argument);
  }
  return result;
}

SystemBrowser LauncherFixture::browser(std::span<const std::string_view> launcher) {
  return SystemBrowser(launcher, [handoffs = handoffs_] {
    {
      const std::lock_guard lock(handoffs->mutex);
      ++handoffs->finished;
    }
    handoffs->finished_one.notify_all();
  });
}

int LauncherFixture::finished_handoffs() const {
  const std::lock_guard lock(handoffs_->mutex);
  return handoffs_->finished;
}

bool LauncherFixture::wait_for_handoffs(int count) const {
  std::unique_lock lock(handoffs_->mutex);
  return handoffs_->finished_one.wait_for(lock, std::chrono::seconds(30),
                                          [&] { return handoffs_->finished >= count; });
}

url::Url LauncherFixture::parse(std::string_view text) {
  auto url = url::Url::parse(text);
  EXPECT_TRUE(url) << text;
  return *url;
}

}  // namespace vornake
