// How often the page is reloaded after its process ends: at most three times in any 60
// seconds. A page whose process keeps ending is then left as it is, never reloaded in a loop.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>

namespace vornake {

enum class AfterProcessEnd {
  reload,
  // The first end past the limit: the page is left, and the user is told once.
  give_up,
  // Any end after that.
  leave,
};

class CrashReloadLimit {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr std::size_t reloads = 3;
  static constexpr std::chrono::seconds period{60};

  // What to do about the page's process ending at `now`; a reload counts towards the limit.
  AfterProcessEnd on_process_end(Clock::time_point now);

 private:
  // The times of the last reloads, as a ring: the first `count_` are set, and `next_` is where
  // the next goes, which once all are set is the oldest.
  std::array<Clock::time_point, reloads> recent_{};
  std::size_t count_ = 0;
  std::size_t next_ = 0;
  bool given_up_ = false;
};

}  // namespace vornake
