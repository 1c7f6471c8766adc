// When the system's reports of the network mean that it has come back.
#include "platform/network_reachability.h"

#include <gtest/gtest.h>

#include <vector>

namespace vornake::platform {
namespace {

TEST(NetworkReachability, OnlyAChangeFromUnreachableToReachableIsTheNetworkComingBack) {
  struct Case {
    const char* what;
    bool at_start;
    std::vector<bool> reports;
    std::vector<bool> came_back;
  };
  const Case cases[] = {
      {"reachable all along, reported again on start", true, {true, true}, {false, false}},
      {"lost, then back", true, {false, true}, {false, true}},
      {"unreachable at start, then back once", false, {true, true}, {true, false}},
      {"lost twice, back twice",
       true,
       {false, false, true, false, true},
       {false, false, true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NetworkReachability network(c.at_start);
    std::vector<bool> seen;
    for (const bool reachable : c.reports) seen.push_back(network.came_back(reachable));
    EXPECT_EQ(seen, c.came_back);
  }
}

}  // namespace
}  // namespace vornake::platform
