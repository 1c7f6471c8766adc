// The message channel: the script that answers each message, and the messages it drops.
#include "integration/message_channel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "integration/bridge_names.h"
#include "support/message.h"
#include "tests/integration/test_keys.h"

namespace vornake::integration {
namespace {

using nlohmann::json;

constexpr std::string_view frame_url = "http://127.0.0.1:47615/app";

// A message as the transport script posts it.
json page_message(std::string_view cmd) {
  return {{"cmd", cmd},
          {"callback", 11},
          {"error", 12},
          {"payload", {{"text", "hello"}}},
          {"options", {{"headers", json::object()}, {"customProtocolIpcBlocked", false}}},
          {bridge_names::key_field, test_key}};
}

std::variant<MessageReply, NoReply> answer(std::string_view text,
                                           std::optional<std::string_view> window = "main") {
  const MessageChannel channel(std::string(test_key), PermissionSet::build());
  return channel.answer(text, frame_url, window);
}

std::string expected_script(std::uint32_t id, std::string_view value_json) {
  return support::fill("window.{}.runCallback({}, {})",
                       {bridge_names::bridge_object, std::to_string(id), value_json});
}

// The script calls the callback once with a value that reads back as `value`, in text that
// is pure printable ASCII, so no line terminator or other character can end the call early.
void expect_callback_to_text(std::string_view message, std::uint32_t id, const json& value) {
  const auto reply = answer(message);
  const auto* script = std::get_if<MessageReply>(&reply);
  ASSERT_NE(script, nullptr) << std::get<NoReply>(reply).log_line;
  const std::string& text = script->script;
  EXPECT_TRUE(std::ranges::all_of(text, [](char c) { return c >= 0x20 && c < 0x7F; })) << text;
  // window.<object>.runCallback(<id>, <value>)
  const std::string call_start =
      support::fill("window.{}.runCallback(", {bridge_names::bridge_object});
  ASSERT_TRUE(text.starts_with(call_start) && text.ends_with(')')) << text;
  const std::string id_text = std::to_string(id) + ", ";
  ASSERT_EQ(text.substr(call_start.size(), id_text.size()), id_text) << text;
  const std::size_t value_start = call_start.size() + id_text.size();
  const std::string value_text = text.substr(value_start, text.size() - 1 - value_start);
  EXPECT_EQ(json::parse(value_text, nullptr, false), value) << text;
}

void expect_callback(const json& message, std::uint32_t id, const json& value) {
  expect_callback_to_text(message.dump(), id, value);
}

TEST(MessageChannel, AnswersARefusedCommandThroughItsErrorCallback) {
  const auto reply = answer(page_message("plugin:window|start_dragging").dump());
  ASSERT_TRUE(std::holds_alternative<MessageReply>(reply));
  EXPECT_EQ(std::get<MessageReply>(reply).script,
            expected_script(12, R"("Command plugin:window|start_dragging not allowed by ACL")"));
}

TEST(MessageChannel, NoCommandNameCanBreakOutOfTheScript) {
  const std::vector<std::string> names = {"\u2028",
                                          "\u2029",
                                          "</script><script>alert(1)</script>",
                                          "\"); alert(1); (\"",
                                          "'\\\n\r\t\b\f",
                                          "\u00E9\U0001F600",
                                          std::string("nul\0byte", 8),
                                          "",
                                          "foo",
                                          "plugin:|",
                                          "plugin:window"};
  for (const std::string& name : names) {
    json message = page_message(name);
    message["payload"] = name;
    SCOPED_TRACE(name);
    expect_callback(message, 12, "Command " + name + " not allowed by ACL");
  }
}

TEST(MessageChannel, ChannelFetchNeedsAChannelIdAndFindsNoData) {
  const std::string fetch(bridge_names::channel_fetch_command);
  const std::string id_header(bridge_names::channel_id_header);
  const std::vector<std::pair<json, std::string>> fetches = {
      {json::object(), "missing channel id header"},
      {{{id_header, ""}}, "missing channel id header"},
      {{{id_header, "x7"}}, "missing channel id header"},
      {{{id_header, "4294967296"}}, "missing channel id header"},
      {{{"Other", "7"}}, "missing channel id header"},
      {{{id_header, "7"}}, "data not found"},
      {{{"vornake-channel-id", "4294967295"}}, "data not found"},
  };
  for (const auto& [headers, result] : fetches) {
    json message = page_message(fetch);
    message["options"]["headers"] = headers;
    SCOPED_TRACE(headers.dump());
    expect_callback(message, 12, result);
  }
  for (const json& options : {json(nullptr), json::object(), json{{"headers", nullptr}}}) {
    json message = page_message(fetch);
    message["options"] = options;
    expect_callback(message, 12, "missing channel id header");
  }
  json without_options = page_message(fetch);
  without_options.erase("options");
  expect_callback(without_options, 12, "missing channel id header");

  // Of two names that differ only in case, the one first in byte order counts, wherever the
  // page wrote it.
  const std::vector<std::pair<std::string, std::string>> written = {
      {R"({"vornake-channel-id": "x", "Vornake-Channel-Id": "7"})", "data not found"},
      {R"({"Vornake-Channel-Id": "x", "vornake-channel-id": "7"})", "missing channel id header"},
      {R"({"vornake-channel-id": "7", "VORNAKE-CHANNEL-ID": "x"})", "missing channel id header"},
  };
  for (const auto& [headers, result] : written) {
    json message = page_message(fetch);
    message["options"]["headers"] = "headers";
    std::string text = message.dump();
    text.replace(text.find(R"("headers":"headers")"), 19, R"("headers":)" + headers);
    SCOPED_TRACE(text);
    expect_callback_to_text(text, 12, result);
  }
}

// Only the message's own members are read, and of a member named twice the last counts, as
// when the text is read into a JSON object: what a payload holds, or what an earlier twin
// said, neither answers nor drops a message.
TEST(MessageChannel, ReadsTheMessagesOwnMembersAndTheLastOfTwins) {
  const std::string fetch(bridge_names::channel_fetch_command);
  const std::string key = json(test_key).dump();
  const std::string key_member = json(bridge_names::key_field).dump() + ": " + key;
  const std::string id_member = json(bridge_names::channel_id_header).dump();
  const std::vector<std::pair<std::string, std::string>> texts = {
      {R"({"cmd": 5, "cmd": "foo", "callback": "1", "callback": 11, "error": 12, "payload": 1, )" +
           key_member + "}",
       "Command foo not allowed by ACL"},
      {R"({"cmd": "foo", "callback": 11, "error": 12, "payload": {"cmd": 5, "error": -1,
           "options": 5, "payload": [{"options": {"headers": 5}}]}, "options": 5,
           "options": {"customProtocolIpcBlocked": 1, "customProtocolIpcBlocked": true}, )" +
           key_member + "}",
       "Command foo not allowed by ACL"},
      {R"({"cmd": ")" + fetch + R"(", "callback": 11, "error": 12, "payload": null, "options":
           {"headers": 5, "headers": {"a": {"b": 1}, "a": "x", )" +
           id_member + R"(: 7, )" + id_member + R"(: "7"}}, )" + key_member + "}",
       "data not found"},
      {R"({"cmd": ")" + fetch + R"(", "callback": 11, "error": 12, "payload": {}, "options":
           {"headers": {)" +
           id_member + R"(: "7"}, "headers": null}, )" + key_member + "}",
       "missing channel id header"},
  };
  for (const auto& [text, result] : texts) {
    SCOPED_TRACE(text);
    expect_callback_to_text(text, 12, result);
  }
  const std::string twin_spoils = R"({"cmd": "foo", "callback": 11, "error": 12, "payload": {},
      "options": {}, "options": 5, )" +
                                  key_member + "}";
  EXPECT_TRUE(std::holds_alternative<NoReply>(answer(twin_spoils)));
}

TEST(MessageChannel, ReadsIdsAcrossTheirWholeRange) {
  json message = page_message("foo");
  message["callback"] = 4294967295u;
  message["error"] = 0;
  expect_callback(message, 0, "Command foo not allowed by ACL");
  message["error"] = 4294967295u;
  expect_callback(message, 4294967295u, "Command foo not allowed by ACL");
}

TEST(MessageChannel, DropsMalformedMessagesWithALineThatNamesNoKey) {
  const std::string key_field(bridge_names::key_field);
  using Change = std::function<void(json&)>;
  const std::vector<Change> changes = {
      [](json& m) { m = json::array({m}); },
      [](json& m) { m = "text"; },
      [](json& m) { m.erase("cmd"); },
      [](json& m) { m["cmd"] = 5; },
      [](json& m) { m["cmd"] = nullptr; },
      [](json& m) { m.erase("callback"); },
      [](json& m) { m["callback"] = "11"; },
      [](json& m) { m["callback"] = -1; },
      [](json& m) { m["callback"] = 4294967296u; },
      [](json& m) { m["callback"] = 1.5; },
      [](json& m) { m.erase("error"); },
      [](json& m) { m["error"] = true; },
      [](json& m) { m.erase("payload"); },
      [](json& m) { m["options"] = 5; },
      [](json& m) { m["options"]["headers"] = json::array(); },
      [](json& m) {
        m["options"]["headers"] = {{"Vornake-Channel-Id", 7}};
      },
      [](json& m) { m["options"]["customProtocolIpcBlocked"] = "yes"; },
      [&](json& m) { m.erase(key_field); },
      [&](json& m) { m[key_field] = nullptr; },
      [&](json& m) { m[key_field] = json::array({test_key}); },
  };
  std::vector<std::string> texts;
  for (const Change& change : changes) {
    json message = page_message("foo");
    change(message);
    texts.push_back(message.dump());
  }
  const std::string valid = page_message("foo").dump();
  texts.insert(texts.end(), {
                                "",
                                "not JSON",
                                valid + "x",
                                valid.substr(0, valid.size() - 1),
                                // Not UTF-8: not JSON text.
                                R"({"cmd": "foo)"
                                "\xFF"
                                R"(", "callback": 1})",
                                // JSON text, then a NUL and more.
                                valid + std::string(1, '\0') + " and more",
                                R"({"cmd": "foo", /* comment */ "callback": 1})",
                            });
  for (const std::string& text : texts) {
    const auto reply = answer(text);
    ASSERT_TRUE(std::holds_alternative<NoReply>(reply)) << text;
    const std::string& line = std::get<NoReply>(reply).log_line;
    EXPECT_TRUE(line.starts_with("vornake: ignored a page message: ")) << line;
    EXPECT_TRUE(line.ends_with('\n')) << line;
    EXPECT_EQ(line.find(test_key), std::string::npos) << line;
  }
}

// JSON.stringify writes an unpaired surrogate of a page's string (a message cut inside an
// emoji) as an escape: it reads as U+FFFD, in the name and in the payload, while an escaped
// pair and an escaped backslash read as they are.
TEST(MessageChannel, ReadsAnEscapedUnpairedSurrogateAsTheReplacementCharacter) {
  const std::vector<std::pair<std::string, std::string>> names = {
      {R"(see you \ud83d)", "see you \uFFFD"},
      {R"(\ude42 smile)", "\uFFFD smile"},
      {R"(\ud83d\ud83d\ude42)", "\uFFFD\U0001F642"},
      {R"(\ude42\ud83d)", "\uFFFD\uFFFD"},
      {R"(\uD83D\uDE42)", "\U0001F642"},
      {R"(\ud83d\u0041\ud83d\n)", "\uFFFDA\uFFFD\n"},
      {R"(\\ud83d)", "\\ud83d"},
      {R"(\\\ud83d)", "\\\uFFFD"},
  };
  for (const auto& [escaped, name] : names) {
    json message = page_message("the name");
    message["payload"] = "the payload";
    std::string text = message.dump();
    for (const std::string_view placeholder : {R"("the name")", R"("the payload")"}) {
      text.replace(text.find(placeholder), placeholder.size(), '"' + escaped + '"');
    }
    SCOPED_TRACE(text);
    expect_callback_to_text(text, 12, "Command " + name + " not allowed by ACL");
  }
}

TEST(MessageChannel, DropsAMessageWithTheWrongKeyWithoutNamingEitherKey) {
  for (const std::string_view wrong : wrong_keys) {
    json message = page_message(bridge_names::channel_fetch_command);
    message[bridge_names::key_field] = wrong;
    expect_dropped_for_wrong_key(answer(message.dump()), wrong);
  }
}

TEST(MessageChannel, DropsAMessageFromAWebViewThatHasGone) {
  const auto reply = answer(page_message("foo").dump(), std::nullopt);
  ASSERT_TRUE(std::holds_alternative<NoReply>(reply));
  EXPECT_EQ(std::get<NoReply>(reply).log_line,
            "vornake: ignored a page message from a web view that has gone\n");
}

}  // namespace
}  // namespace vornake::integration
