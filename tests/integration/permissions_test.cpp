// The permission check: no grants, so only the bridge's channel fetch passes.
#include "integration/permissions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "integration/bridge_names.h"

namespace vornake::integration {
namespace {

TEST(PermissionSet, RefusesEveryCommandNamingItExactlyAsSent) {
  const PermissionSet permissions = PermissionSet::build();
  const CommandOrigin origin{"main", "main", "https://app.vornake.com/app"};
  const std::string fetch(bridge_names::channel_fetch_command);
  const std::vector<std::string> commands = {
      "plugin:window|start_dragging",  // grouped
      "foo",                           // ungrouped
      "plugin:window",                 // no "|"
      "",
      "plugin:|",
      "plugin:nosuchgroup|run",
      fetch + " ",  // near misses of the one open command
      fetch.substr(0, fetch.size() - 1),
      "Plugin" + fetch.substr(6),
      std::string("plugin:\0|x", 10),
      "\xFF\xFE",
  };
  for (const std::string& command : commands) {
    const auto checked = permissions.check(command, origin);
    ASSERT_FALSE(checked) << command;
    EXPECT_EQ(checked.error(), "Command " + command + " not allowed by ACL");
  }
}

TEST(PermissionSet, AllowsTheChannelFetchFromAnyPage) {
  const PermissionSet permissions = PermissionSet::build();
  for (const CommandOrigin& origin : {
           CommandOrigin{"main", "main", "https://app.vornake.com/app"},
           CommandOrigin{"other", "other", "https://elsewhere.example/"},
           CommandOrigin{"", "", "null"},
       }) {
    EXPECT_TRUE(permissions.check(bridge_names::channel_fetch_command, origin)) << origin.url;
  }
}

}  // namespace
}  // namespace vornake::integration
