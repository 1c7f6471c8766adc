// Linux keeps the window state file in the XDG configuration directory.
#include <gtest/gtest.h>

#include "window_state/state_file.h"

namespace vornake::window_state {
namespace {

TEST(StateFilePaths, LinuxFollowsXdgConfigHome) {
  EXPECT_EQ(configuration_directory("/srv/config", "/home/ann"), "/srv/config");
  EXPECT_EQ(configuration_directory("relative", "/home/ann"), "/home/ann/.config");
  EXPECT_EQ(configuration_directory(std::nullopt, "/home/ann"), "/home/ann/.config");
}

}  // namespace
}  // namespace vornake::window_state
