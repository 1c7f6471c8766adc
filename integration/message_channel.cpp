#include "integration/message_channel.h"

#include <cstdint>
#include <string>

#include "integration/bridge_key_check.h"
#include "integration/bridge_names.h"
#include "integration/page_message.h"
#include "support/message.h"

namespace vornake::integration {
namespace {

using nlohmann::json;

// window.<bridge object>.runCallback(<id>, <value>): the value's JSON text is pure ASCII,
// so nothing in it can end the call early.
std::string callback_script(std::uint32_t id, const json& value) {
  return support::fill("window.{}.runCallback({}, {})",
                       {bridge_names::bridge_object, std::to_string(id), to_json_text(value)});
}

}  // namespace

MessageChannel::MessageChannel(std::string key, PermissionSet permissions)
    : key_(std::move(key)), permissions_(std::move(permissions)) {}

std::variant<MessageReply, NoReply> MessageChannel::answer(
    std::string_view text, std::string_view frame_url,
    std::optional<std::string_view> window_label) const {
  auto message = read_page_message(text);
  if (!message) {
    return NoReply{support::fill("vornake: ignored a page message: {}\n", {message.error()})};
  }
  if (!matches_bridge_key(message->key, key_))
    return NoReply{std::string(bridge_key_mismatch_line)};
  if (!window_label) {
    return NoReply{"vornake: ignored a page message from a web view that has gone\n"};
  }

  const CommandCall call{
      .name = message->cmd,
      .origin = {*window_label, *window_label, frame_url},
      .channel_id = message->channel_id,
  };
  const CommandResult result = run_command(permissions_, call);
  if (result) return MessageReply{callback_script(message->callback, *result)};
  return MessageReply{callback_script(message->error, json(result.error()))};
}

}  // namespace vornake::integration
