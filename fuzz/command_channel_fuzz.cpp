// libFuzzer target for the page bridge's two channels. The input is read as a custom-channel
// request: a flags byte, then the method and the URL each on a line, header lines
// "name:value" up to an empty line, and the body. Flags: bit 0, the body cannot be read past
// its bytes; bit 1, the web view has gone; bit 2, the request starts from a well-formed one: the
// URL line is the command's path and the request's headers come before a full set of valid ones
// (the first of each counts), so that most inputs reach the key check and the command. The
// whole input and the body are also posted as message-channel text, and with bit 2 the
// body's members (when it is a JSON object) replace those of a well-formed message. Traps
// unless:
// - every custom-channel reply lets the page read it (both CORS headers), and a command
//   reply (one with the reply-status header) is 200 with ASCII JSON and answers a request
//   whose first key header is the key and whose body could be read;
// - every dropped request's line is the key-mismatch line;
// - every message reply is "window.<bridge object>.runCallback(<error id>, <JSON string>)" in
//   printable ASCII, answering a message that carries the key (no command succeeds);
// - no dropped message's line contains the key.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "integration/bridge_key_check.h"
#include "integration/bridge_names.h"
#include "integration/command_channel.h"
#include "integration/message_channel.h"

namespace {

using nlohmann::json;
using namespace vornake::integration;
using vornake::platform::SchemeBody;

// Also in command_channel.dict, so the fuzzer gets past the key check.
constexpr std::string_view key = "fuzz.Bridge-Key+0123";

void check(bool holds) {
  if (!holds) __builtin_trap();
}

bool printable_ascii(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return c >= 0x20 && c < 0x7F; });
}

bool has_header(const ChannelReply& reply, std::string_view name, std::string_view value) {
  return std::ranges::any_of(reply.headers, [&](const ChannelHeader& header) {
    return header.name == name && header.value == value;
  });
}

// The next line of `input` (without its "\n"), which it removes; the rest when there is no
// "\n".
std::string_view take_line(std::string_view& input) {
  const std::size_t end = input.find('\n');
  const std::string_view line = input.substr(0, end);
  input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  return line;
}

constexpr unsigned char body_unreadable_flag = 1;
constexpr unsigned char web_view_gone_flag = 2;
constexpr unsigned char well_formed_flag = 4;

// A body that gives its bytes and then, instead of its end, a read error.
class UnreadableBody final : public SchemeBody::Source {
 public:
  explicit UnreadableBody(std::string_view bytes) : bytes_(bytes) {}

  std::optional<std::size_t> read(std::span<char> buffer) override {
    const std::string_view left = bytes_;
    const std::optional<std::size_t> count = skip(buffer.size());
    if (count) std::ranges::copy(left.substr(0, *count), buffer.begin());
    return count;
  }

  std::optional<std::size_t> skip(std::size_t count) override {
    if (bytes_.empty()) return std::nullopt;
    count = std::min(count, bytes_.size());
    bytes_.remove_prefix(count);
    return count;
  }

 private:
  std::string_view bytes_;
};

// The request that `input` holds, which is left holding its body.
ChannelRequest read_request(unsigned char flags, std::string_view& input) {
  ChannelRequest request;
  if ((flags & web_view_gone_flag) == 0) request.window_label = "main";
  request.method = take_line(input);
  request.url = take_line(input);
  while (!input.empty()) {
    const std::string_view line = take_line(input);
    if (line.empty()) break;
    const std::size_t colon = line.find(':');
    request.headers.push_back(
        {std::string(line.substr(0, colon)),
         colon == std::string_view::npos ? std::string() : std::string(line.substr(colon + 1))});
  }
  request.body = (flags & body_unreadable_flag) != 0
                     ? SchemeBody(std::make_unique<UnreadableBody>(input))
                     : SchemeBody(std::string(input));
  if ((flags & well_formed_flag) != 0) {
    request.url = std::string(bridge_names::scheme) + "://localhost/" + request.url;
    request.headers.insert(request.headers.end(),
                           {{std::string(bridge_names::key_header), std::string(key)},
                            {"Origin", "http://127.0.0.1:47615"},
                            {std::string(bridge_names::callback_header), "1"},
                            {std::string(bridge_names::error_header), "2"},
                            {"Content-Type", "application/json"}});
  }
  return request;
}

// `body`'s members over those of a well-formed message; nullopt when it is not a JSON object.
std::optional<std::string> well_formed_message(std::string_view body) {
  const json members = json::parse(body, nullptr, false);
  if (!members.is_object()) return std::nullopt;
  json message = {{"cmd", "foo"},
                  {"callback", 1},
                  {"error", 2},
                  {"payload", nullptr},
                  {bridge_names::key_field, key}};
  message.update(members);
  return message.dump();
}

void check_channel(const CommandChannel& channel, ChannelRequest request, bool body_unreadable) {
  const std::optional<std::string> sent_key(find_header(request.headers, bridge_names::key_header));
  const bool preflight = request.method == "OPTIONS";
  const auto answer = channel.answer(std::move(request));
  if (const auto* dropped = std::get_if<NoReply>(&answer)) {
    check(dropped->log_line == bridge_key_mismatch_line);
    return;
  }
  const auto& reply = std::get<ChannelReply>(answer);
  check(has_header(reply, "Access-Control-Allow-Origin", "*"));
  check(has_header(reply, "Access-Control-Expose-Headers", bridge_names::reply_status_header));
  const bool command_reply = std::ranges::any_of(reply.headers, [](const ChannelHeader& header) {
    return header.name == bridge_names::reply_status_header;
  });
  if (command_reply) {
    check(reply.status == 200 && printable_ascii(reply.body) && json::accept(reply.body));
    check(sent_key == key && !body_unreadable);
  } else {
    check(reply.status != 200 || preflight);
  }
}

// The id and JSON value of window.<bridge object>.runCallback(<digits>, <JSON>), or nullopt
// when the script is not such a call.
std::optional<std::pair<std::string_view, std::string_view>> callback_call(
    std::string_view script) {
  const std::string call_start =
      "window." + std::string(bridge_names::bridge_object) + ".runCallback(";
  if (!script.starts_with(call_start) || !script.ends_with(')')) return std::nullopt;
  script.remove_prefix(call_start.size());
  script.remove_suffix(1);
  const std::size_t digits = script.find_first_not_of("0123456789");
  if (digits == 0 || digits == std::string_view::npos || !script.substr(digits).starts_with(", ")) {
    return std::nullopt;
  }
  return std::pair(script.substr(0, digits), script.substr(digits + 2));
}

void check_message(const MessageChannel& channel, std::string_view text) {
  const auto answer = channel.answer(text, "http://127.0.0.1:47615/app", "main");
  if (const auto* dropped = std::get_if<NoReply>(&answer)) {
    check(dropped->log_line.find(key) == std::string::npos);
    return;
  }
  const std::string& script = std::get<MessageReply>(answer).script;
  check(printable_ascii(script));
  const auto call = callback_call(script);
  check(call.has_value());
  check(json::parse(call->second, nullptr, false).is_string());
  const json message = json::parse(text, nullptr, false);
  // A message the JSON reader refuses is answered only for an escaped surrogate, which the
  // channel reads as U+FFFD when it has no other half.
  if (message.is_discarded()) {
    check(text.find("\\ud") != std::string_view::npos ||
          text.find("\\uD") != std::string_view::npos);
    return;
  }
  check(std::string(call->first) == message.at("error").dump());
  const auto sent_key = message.find(bridge_names::key_field);
  check(sent_key != message.end() && sent_key->is_string() &&
        sent_key->get_ref<const std::string&>() == key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const CommandChannel command_channel(std::string(key), PermissionSet::build());
  const MessageChannel message_channel(std::string(key), PermissionSet::build());

  const unsigned char flags = input.empty() ? 0 : static_cast<unsigned char>(input.front());
  std::string_view body = input.empty() ? input : input.substr(1);
  ChannelRequest request = read_request(flags, body);
  check_channel(command_channel, std::move(request), (flags & body_unreadable_flag) != 0);
  check_message(message_channel, input);
  check_message(message_channel, body);
  if ((flags & well_formed_flag) != 0) {
    if (const auto message = well_formed_message(body)) {
      check_message(message_channel, *message);
    }
  }
  return 0;
}
