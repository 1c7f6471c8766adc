#include "src/startup/single_instance.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <variant>

#include "src/startup/fatal.h"
#include "support/message.h"
#include "support/standard_error.h"

namespace vornake {

std::unique_ptr<platform::InstanceClaim> claim_instance_or_end(
    const identity::IdentityRecord& identity) {
  auto outcome = platform::claim_instance(identity.identifier());
  if (!outcome && outcome.error().kind == platform::InstanceError::Kind::not_answered) {
    support::write_to_standard_error(support::fill(
        "vornake: {} is already running but did not answer within {} s\n",
        {identity.product_name(), std::to_string(platform::hand_over_bound.count())}));
    std::_Exit(1);
  }
  if (!outcome) {
    fatal_stop(support::fill("cannot claim the one running instance: {}", {outcome.error().text}));
  }
  // Nothing of this process needs ending: it has written nothing and shown nothing.
  if (std::holds_alternative<platform::HandedOver>(*outcome)) std::_Exit(0);
  auto claim = std::move(std::get<std::unique_ptr<platform::InstanceClaim>>(*outcome));
  // The hand-over is a convenience: without it the shell runs all the same, and says so.
  if (const std::string why = claim->unreachable_because(); !why.empty()) {
    support::write_to_standard_error(
        support::fill("vornake: a second start will not be handed over to this one: {}\n", {why}));
  }
  return claim;
}

}  // namespace vornake
