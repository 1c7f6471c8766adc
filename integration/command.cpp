#include "integration/command.h"

#include "integration/bridge_names.h"
#include "integration/decimal_u32.h"
#include "support/message.h"

namespace vornake::integration {
namespace {

// Nothing in the shell queues data on a page's channels, so a well-formed fetch finds none.
CommandResult fetch_channel_data(std::optional<std::string_view> channel_id) {
  if (!channel_id || !parse_decimal_u32(*channel_id)) {
    return std::unexpected("missing channel id header");
  }
  return std::unexpected("data not found");
}

}  // namespace

CommandResult run_command(const PermissionSet& permissions, const CommandCall& call) {
  if (auto allowed = permissions.check(call.name, call.origin); !allowed) {
    return std::unexpected(std::move(allowed.error()));
  }
  if (call.name == bridge_names::channel_fetch_command) return fetch_channel_data(call.channel_id);
  return std::unexpected(support::fill("Command {} not found", {call.name}));
}

std::string to_json_text(const nlohmann::json& value) {
  return value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

}  // namespace vornake::integration
