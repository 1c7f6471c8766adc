#include "integration/message_channel.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "integration/bridge_key_check.h"
#include "integration/bridge_names.h"
#include "support/message.h"
#include "url/ascii.h"

namespace vornake::integration {
namespace {

using nlohmann::json;

// A message as the page's transport script writes it:
// {"cmd": string, "callback": u32, "error": u32, "payload": any,
//  "options": {"headers": {name: string}, "customProtocolIpcBlocked": bool}, <key field>: string}
// with "options" and its members optional.
struct PageMessage {
  std::string cmd;
  std::uint32_t callback;
  std::uint32_t error;
  std::optional<std::string> channel_id;
  std::string key;
};

NoReply malformed(std::string_view what) {
  return NoReply{support::fill("vornake: ignored a page message: {}\n", {what})};
}

std::optional<std::uint32_t> read_id(const json& message, std::string_view field) {
  const auto found = message.find(field);
  if (found == message.end() || !found->is_number_unsigned()) return std::nullopt;
  const auto value = found->get<std::uint64_t>();
  if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

std::optional<std::string> read_string(const json& message, std::string_view field) {
  const auto found = message.find(field);
  if (found == message.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

// The channel id among the request headers the page gave, whose names' case does not matter.
// The members come sorted by name (json keeps an object in a std::map), so of two names that
// differ only in case the one that sorts first counts, wherever the page put it; keeping the
// page's order (ordered_json) would search the object for every member while parsing, which
// takes seconds for a message of a hundred thousand members.
// Fails with the fault when the options are not shaped as the transport script writes them.
std::expected<std::optional<std::string>, std::string> read_channel_id(const json& message) {
  const auto options = message.find("options");
  if (options == message.end() || options->is_null()) return std::nullopt;
  if (!options->is_object()) return std::unexpected("\"options\" is not an object");
  if (const auto blocked = options->find("customProtocolIpcBlocked");
      blocked != options->end() && !blocked->is_boolean()) {
    return std::unexpected("\"options.customProtocolIpcBlocked\" is not a boolean");
  }
  const auto headers = options->find("headers");
  if (headers == options->end() || headers->is_null()) return std::nullopt;
  if (!headers->is_object()) return std::unexpected("\"options.headers\" is not an object");
  std::optional<std::string> channel_id;
  for (const auto& [name, value] : headers->items()) {
    if (!value.is_string())
      return std::unexpected("a value of \"options.headers\" is not a string");
    if (!channel_id && url::ascii_equal_ignoring_case(name, bridge_names::channel_id_header)) {
      channel_id = value.get<std::string>();
    }
  }
  return channel_id;
}

std::expected<PageMessage, NoReply> read_message(std::string_view text) {
  const json message = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (message.is_discarded()) return std::unexpected(malformed("it is not valid JSON"));
  if (!message.is_object()) return std::unexpected(malformed("it is not a JSON object"));
  auto cmd = read_string(message, "cmd");
  if (!cmd) return std::unexpected(malformed("\"cmd\" is missing or not a string"));
  const auto callback = read_id(message, "callback");
  if (!callback) {
    return std::unexpected(malformed("\"callback\" is missing or not a 32-bit unsigned integer"));
  }
  const auto error = read_id(message, "error");
  if (!error) {
    return std::unexpected(malformed("\"error\" is missing or not a 32-bit unsigned integer"));
  }
  if (!message.contains("payload")) return std::unexpected(malformed("\"payload\" is missing"));
  auto channel_id = read_channel_id(message);
  if (!channel_id) return std::unexpected(malformed(channel_id.error()));
  auto key = read_string(message, bridge_names::key_field);
  if (!key) {
    return std::unexpected(
        malformed(support::fill("\"{}\" is missing or not a string", {bridge_names::key_field})));
  }
  return PageMessage{std::move(*cmd), *callback, *error, std::move(*channel_id), std::move(*key)};
}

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
  auto message = read_message(text);
  if (!message) return std::move(message.error());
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
