/*
 * Gives each test a fresh directory under the system's temporary folder and undoes its
 * process-wide changes afterwards. The environment and the file-creation mask belong to the whole
 * process, so the setters save the previous value and TearDown puts it back. A failed open or stat
 * becomes a test failure naming the path.
 */
#include "tests/window_state/state_file_fixture.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ranges>

namespace vornake::window_state {

void StateFileTest::SetUp() {
  std::string pattern = std::filesystem::temp_directory_path() / "vornake-state-file-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  folder_ = pattern;
}

void StateFileTest::TearDown() {
  // Newest first, so a variable set twice ends with its oldest value: unset, then "a", then "b"
  // goes back to "a" and then to unset.
  for (const auto& [name, value] : std::views::reverse(saved_environment_)) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
  if (saved_umask_) ::umask(*saved_umask_);
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void StateFileTest::set_environment(const char* name, std::optional<std::string_view> value) {
  const char* old = std::getenv(name);
  // Copied before setenv, which may invalidate the pointer from getenv. Null, an unset variable,
  // stays distinct from an empty value.
  saved_environment_.emplace_back(name,
                                  old == nullptr ? std::nullopt : std::optional<std::string>(old));
  if (value) {
    ::setenv(name, std::string(*value).c_str(), 1);
  } else {
    ::unsetenv(name);
  }
}

void StateFileTest::set_umask(mode_t mask) {
  const mode_t old = ::umask(mask);
  // Later calls would save a mask the test itself had set.
  if (!saved_umask_) saved_umask_ = old;
}

std::string StateFileTest::read(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  EXPECT_TRUE(stream) << file;
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void StateFileTest::write(const std::filesystem::path& file, std::string_view text) {
  std::ofstream stream(file, std::ios::binary);
  stream << text;
  ASSERT_TRUE(stream.flush()) << file;
}

std::vector<std::string> StateFileTest::names(const std::filesystem::path& folder) {
  std::vector<std::string> result;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    result.push_back(entry.path().filename());
  }
  std::ranges::sort(result);
  return result;
}

mode_t StateFileTest::mode(const std::filesystem::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

}  // namespace vornake::window_state
