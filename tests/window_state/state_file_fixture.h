// A temporary folder for state file tests; the environment variables and the file-creation
// mask a test changes are put back when it ends.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vornake::window_state {

class StateFileTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sets the variable, or unsets it with nullopt, until the test ends.
  void set_environment(const char* name, std::optional<std::string_view> value);
  // Sets the process's file-creation mask until the test ends.
  void set_umask(mode_t mask);

  static std::string read(const std::filesystem::path& file);
  static void write(const std::filesystem::path& file, std::string_view text);
  // The names in `folder`, sorted.
  static std::vector<std::string> names(const std::filesystem::path& folder);
  // The permission bits.
  static mode_t mode(const std::filesystem::path& path);

  std::filesystem::path folder_;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_environment_;
  std::optional<mode_t> saved_umask_;
};

}  // namespace vornake::window_state
