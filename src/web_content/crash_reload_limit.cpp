#include "src/web_content/crash_reload_limit.h"

#include <algorithm>

namespace vornake {

AfterProcessEnd CrashReloadLimit::on_process_end(Clock::time_point now) {
  if (given_up_) return AfterProcessEnd::leave;
  if (count_ == reloads && now - recent_[next_] < period) {
    given_up_ = true;
    return AfterProcessEnd::give_up;
  }
  recent_[next_] = now;
  next_ = (next_ + 1) % reloads;
  count_ = std::min(count_ + 1, reloads);
  return AfterProcessEnd::reload;
}

}  // namespace vornake
