// macOS keeps the window state file in Application Support, whatever XDG_CONFIG_HOME says.
#include <gtest/gtest.h>

#include "window_state/state_file.h"

namespace vornake::window_state {
namespace {

TEST(StateFilePaths, MacosIgnoresXdgConfigHome) {
  const std::filesystem::path expected = "/Users/ann/Library/Application Support";
  EXPECT_EQ(configuration_directory("/srv/config", "/Users/ann"), expected);
  EXPECT_EQ(configuration_directory(std::nullopt, "/Users/ann"), expected);
}

}  // namespace
}  // namespace vornake::window_state
