// Whether the network can be reached, as the system last reported it. A system reports every
// change of its routes, and some report the current state once when asked to start: only a
// change from unreachable to reachable is the network coming back.
#pragma once

#include <utility>

namespace vornake::platform {

class NetworkReachability {
 public:
  explicit NetworkReachability(bool reachable) : reachable_(reachable) {}

  // Records what the system reports; true when it is the network coming back.
  bool came_back(bool reachable) { return !std::exchange(reachable_, reachable) && reachable; }

 private:
  bool reachable_;
};

}  // namespace vornake::platform
