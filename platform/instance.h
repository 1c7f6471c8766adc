// One running instance of the application per user and data folder: a later start hands over
// to the running one, which presents its window, and ends without touching the data the
// running one keeps (its web view's store, the window state file). claim_instance comes
// before anything reads or writes that data; the claim it gives is held for the life of the
// process.
#pragma once

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace vornake::platform {

// Held by the running instance for as long as its process lives. The backend defines it.
class InstanceClaim {
 public:
  virtual ~InstanceClaim() = default;
  // From now on, calls `handed_over` on the main thread, in the event loop, for every later
  // start that hands over to this instance.
  virtual void listen(std::function<void()> handed_over) = 0;
  // Why later starts cannot hand over to this instance, which runs all the same; empty when
  // they can.
  virtual std::string unreachable_because() const { return {}; }
};

// This start found the application running and handed over to it.
struct HandedOver {};

struct InstanceError {
  enum class Kind {
    // The application is running but did not take the hand-over in time (it hangs).
    not_answered,
    // Neither claiming nor handing over was possible.
    failed,
  };
  Kind kind = Kind::failed;
  // What failed, for `failed`.
  std::string text{};
};

using InstanceOutcome =
    std::expected<std::variant<std::unique_ptr<InstanceClaim>, HandedOver>, InstanceError>;

// How long a start waits for the running instance to take its hand-over.
inline constexpr std::chrono::seconds hand_over_bound{10};

// Claims the one running instance of the application named by the reverse-domain
// `identifier` for this process, or hands over to the instance that holds it. Call once, on
// the main thread, before the application is created.
InstanceOutcome claim_instance(std::string_view identifier);

}  // namespace vornake::platform
