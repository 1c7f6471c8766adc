// What both page channels share once a command has passed their own checks: the permission
// check and the commands the bridge itself answers. Each channel only reads its request and
// formats the result.
#pragma once

#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "integration/permissions.h"

namespace vornake::integration {

// A page command that is dropped without an answer, and the line the shell writes on
// standard error about it.
struct NoReply {
  std::string log_line;
};

// One command as the page sent it.
struct CommandCall {
  std::string_view name;
  CommandOrigin origin;
  // The channel-id header's value when the page sent one; the channel fetch reads it.
  std::optional<std::string_view> channel_id;
};

// The value for the command's success callback, or the message for its error callback.
using CommandResult = std::expected<nlohmann::json, std::string>;

CommandResult run_command(const PermissionSet& permissions, const CommandCall& call);

// `value` as JSON text that is pure ASCII: ill-formed UTF-8 in its strings becomes U+FFFD
// and every other non-ASCII code point (U+2028 and U+2029 among them) an escape, so the text
// is valid JSON and a script expression that cannot end early.
std::string to_json_text(const nlohmann::json& value);

}  // namespace vornake::integration
