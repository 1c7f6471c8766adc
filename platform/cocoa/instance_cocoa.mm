// The one running instance on macOS needs no code: LaunchServices keeps an application bundle
// to one running instance by itself. Opening it again activates the running one and sends it
// a reopen, which its delegate answers (application_cocoa.mm); no later start ever runs.
#include <functional>
#include <memory>
#include <string_view>

#include "platform/instance.h"

namespace vornake::platform {

namespace cocoa {
namespace {

class LaunchServicesClaim final : public InstanceClaim {
 public:
  void listen(std::function<void()> /*handed_over*/) override {}
};

}  // namespace
}  // namespace cocoa

InstanceOutcome claim_instance(std::string_view /*identifier*/) {
  return std::make_unique<cocoa::LaunchServicesClaim>();
}

}  // namespace vornake::platform
