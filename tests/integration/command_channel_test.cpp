// The custom channel: each request's reply, from a request the page's transport script
// would send and from requests with one fault each.
#include "integration/command_channel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "integration/bridge_names.h"
#include "tests/integration/test_keys.h"

namespace vornake::integration {
namespace {

using nlohmann::json;
using platform::SchemeBody;

const std::string fetch_path = "plugin%3A__vornake_channel%7Cfetch";

// A request as the transport script sends it for the command at `path` (already encoded).
ChannelRequest command_request(std::string_view path = "foo") {
  return ChannelRequest{
      .method = "POST",
      .url = std::string(bridge_names::scheme) + "://localhost/" + std::string(path),
      .headers = {{std::string(bridge_names::key_header), std::string(test_key)},
                  {"Origin", "http://127.0.0.1:47615"},
                  {std::string(bridge_names::callback_header), "11"},
                  {std::string(bridge_names::error_header), "12"},
                  {"Content-Type", "application/json"}},
      .body = SchemeBody("{}"),
      .window_label = "main",
  };
}

// Sets the first header called `name` to `value` (adding it when missing); nullopt removes it.
void set_header(ChannelRequest& request, std::string_view name, std::optional<std::string> value) {
  const auto found = std::ranges::find(request.headers, name, &ChannelHeader::name);
  if (!value) {
    if (found != request.headers.end()) request.headers.erase(found);
  } else if (found != request.headers.end()) {
    found->value = *value;
  } else {
    request.headers.push_back({std::string(name), *value});
  }
}

std::optional<std::string> header(const ChannelReply& reply, std::string_view name) {
  const auto found = std::ranges::find(reply.headers, name, &ChannelHeader::name);
  if (found == reply.headers.end()) return std::nullopt;
  return found->value;
}

// The reply, which every test reads through here: each one must let the page read it.
ChannelReply reply_to(ChannelRequest request) {
  const CommandChannel channel(std::string(test_key), PermissionSet::build());
  const auto answer = channel.answer(std::move(request));
  const auto* reply = std::get_if<ChannelReply>(&answer);
  if (reply == nullptr) {
    ADD_FAILURE() << "no reply: " << std::get<NoReply>(answer).log_line;
    return {};
  }
  EXPECT_EQ(header(*reply, "Access-Control-Allow-Origin"), "*");
  EXPECT_EQ(header(*reply, "Access-Control-Expose-Headers"), bridge_names::reply_status_header);
  return *reply;
}

void expect_text_reply(ChannelRequest request, int status, std::string_view text) {
  const ChannelReply reply = reply_to(std::move(request));
  EXPECT_EQ(reply.status, status);
  EXPECT_EQ(header(reply, "Content-Type"), "text/plain");
  EXPECT_EQ(reply.body, text);
}

// A command reply: 200, the reply status header, and the JSON value.
void expect_command_error(ChannelRequest request, std::string_view message) {
  const ChannelReply reply = reply_to(std::move(request));
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(header(reply, bridge_names::reply_status_header), "error");
  EXPECT_EQ(header(reply, "Content-Type"), "application/json");
  EXPECT_TRUE(std::ranges::all_of(reply.body, [](char c) { return c >= 0x20 && c < 0x7F; }))
      << reply.body;
  const json value = json::parse(reply.body, nullptr, false);
  ASSERT_TRUE(value.is_string()) << reply.body;
  EXPECT_EQ(value.get<std::string>(), message);
}

TEST(CommandChannel, AnswersPostAndOptionsOnly) {
  for (const std::string method :
       {"GET", "HEAD", "PUT", "DELETE", "PATCH", "CONNECT", "TRACE", "post", "Options", ""}) {
    ChannelRequest request = command_request();
    request.method = method;
    SCOPED_TRACE(method);
    expect_text_reply(std::move(request), 405, "only POST and OPTIONS are allowed");
  }

  ChannelRequest preflight = command_request();
  preflight.method = "OPTIONS";
  preflight.headers.clear();
  const ChannelReply reply = reply_to(std::move(preflight));
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, "");
  EXPECT_EQ(header(reply, "Access-Control-Allow-Headers"), "*");

  expect_command_error(command_request(), "Command foo not allowed by ACL");
}

TEST(CommandChannel, NamesTheFirstHeaderFault) {
  const std::string key(bridge_names::key_header);
  const std::string callback(bridge_names::callback_header);
  const std::string error(bridge_names::error_header);
  struct Fault {
    std::string header;
    std::optional<std::string> value;  // nullopt: the header is missing
    std::string text;
  };
  std::vector<Fault> faults = {
      {key, std::nullopt, "missing Vornake-Invoke-Key header"},
      {key, "\xFF" + std::string(test_key).substr(1),
       "Vornake-Invoke-Key header value must be a string"},
      {"Origin", std::nullopt, "missing Origin header"},
      {"Origin", "http://caf\xE9.example", "Origin header value must be a string"},
      {"Origin", "", "Origin header is not a valid URL"},
      {"Origin", "127.0.0.1:47615", "Origin header is not a valid URL"},
      {"Origin", "null", "Origin header is not a valid URL"},
      {"Content-Type", std::nullopt, "unknown content type"},
      {"Content-Type", "text/plain", "content type text/plain is not implemented"},
      {"Content-Type", "application/jsonx; charset=utf-8",
       "content type application/jsonx; charset=utf-8 is not implemented"},
      {"Content-Type", "", "content type  is not implemented"},
  };
  for (const std::string& id_header : {callback, error}) {
    faults.push_back({id_header, std::nullopt, "missing " + id_header + " header"});
    faults.push_back({id_header, "1\x80", id_header + " header value must be a string"});
    for (const std::string not_numeric :
         {"", "4294967296", "99999999999999999999", "-1", "+1", " 1", "1 ", "0x1", "1.0", "one"}) {
      faults.push_back(
          {id_header, not_numeric, id_header + " header value must be a numeric string"});
    }
  }
  for (const Fault& fault : faults) {
    ChannelRequest request = command_request();
    set_header(request, fault.header, fault.value);
    SCOPED_TRACE(fault.header + ": " + fault.value.value_or("(missing)"));
    expect_text_reply(std::move(request), 500, fault.text);
  }

  // Checked in order: without any header the key is what is missing first, and a wrong key
  // does not matter while a header is still at fault.
  ChannelRequest bare = command_request();
  bare.headers.clear();
  expect_text_reply(std::move(bare), 500, "missing Vornake-Invoke-Key header");
  ChannelRequest wrong_key_only = command_request();
  wrong_key_only.headers = {{key, "wrong"}};
  expect_text_reply(std::move(wrong_key_only), 500, "missing Origin header");
}

TEST(CommandChannel, AcceptsHeadersInAnyCaseAndReadsTheFirstOfEach) {
  std::vector<ChannelRequest> accepted;
  for (const std::string value :
       {"0", "4294967295", "007"}) {  // ids at the edges of 32 bits, leading zeros
    ChannelRequest request = command_request();
    set_header(request, bridge_names::callback_header, value);
    set_header(request, bridge_names::error_header, value);
    accepted.push_back(std::move(request));
  }
  for (const std::string type : {"application/json; charset=utf-8", " Application/JSON ;x=y",
                                 "application/octet-stream", "APPLICATION/OCTET-STREAM\t"}) {
    ChannelRequest request = command_request();
    set_header(request, "Content-Type", type);
    accepted.push_back(std::move(request));
  }
  ChannelRequest lowercase = command_request();
  for (ChannelHeader& each : lowercase.headers) {
    std::ranges::transform(each.name, each.name.begin(), [](char c) { return std::tolower(c); });
  }
  accepted.push_back(std::move(lowercase));
  ChannelRequest later_duplicates = command_request();
  later_duplicates.headers.push_back({"vornake-invoke-key", "wrong"});
  later_duplicates.headers.push_back({"ORIGIN", "not a URL"});
  accepted.push_back(std::move(later_duplicates));

  for (ChannelRequest& request : accepted) {
    expect_command_error(std::move(request), "Command foo not allowed by ACL");
  }

  // The first key header counts, even when a later one is right.
  ChannelRequest wrong_first = command_request();
  wrong_first.headers.insert(wrong_first.headers.begin(),
                             {"VORNAKE-INVOKE-KEY", std::string(wrong_keys.front())});
  const CommandChannel channel(std::string(test_key), PermissionSet::build());
  expect_dropped_for_wrong_key(channel.answer(std::move(wrong_first)), wrong_keys.front());
}

TEST(CommandChannel, DropsACommandWithTheWrongKeyWithoutNamingEitherKey) {
  const CommandChannel channel(std::string(test_key), PermissionSet::build());
  for (const std::string_view wrong : wrong_keys) {
    ChannelRequest request = command_request(fetch_path);
    set_header(request, bridge_names::key_header, std::string(wrong));
    expect_dropped_for_wrong_key(channel.answer(std::move(request)), wrong);
  }
  // The key is judged before the URL: a wrong key learns nothing of what else is wrong.
  for (const std::string url : {"http://localhost/foo", "ipc://example.com/foo", "not a URL"}) {
    ChannelRequest request = command_request();
    request.url = url;
    set_header(request, bridge_names::key_header, std::string(wrong_keys.front()));
    SCOPED_TRACE(url);
    expect_dropped_for_wrong_key(channel.answer(std::move(request)), wrong_keys.front());
  }
}

TEST(CommandChannel, RefusesEveryCommandEchoingItsDecodedName) {
  const std::vector<std::pair<std::string, std::string>> names = {
      {"foo", "foo"},
      {"plugin%3Awindow%7Cstart_dragging", "plugin:window|start_dragging"},
      {"plugin:window%7Cstart_dragging", "plugin:window|start_dragging"},
      {"plugin%3Awindow", "plugin:window"},
      {"plugin%3A%7C", "plugin:|"},
      {"", ""},
      {"plugin%3Anosuchgroup%7Crun", "plugin:nosuchgroup|run"},
      {"a%2Fb%20c%25d", "a/b c%d"},
      {"%22%3C%2Fscript%3E%27%5C", "\"</script>'\\"},
      {"%E2%80%A8%E2%80%A9%C3%A9", "\u2028\u2029\u00E9"},
      // Bytes that are not UTF-8 are kept in the name and replaced in the JSON reply.
      {"x%FFy%C3", "x\uFFFDy\uFFFD"},
      // The query is not part of the name.
      {"foo?bar=1", "foo"},
  };
  for (const auto& [path, name] : names) {
    SCOPED_TRACE(path);
    expect_command_error(command_request(path), "Command " + name + " not allowed by ACL");
  }
}

TEST(CommandChannel, RejectsURLsOutsideTheScheme) {
  for (const std::string url : {"http://localhost/foo", "ipc://example.com/foo",
                                "ipc://user@localhost/foo", "ipc:foo", "not a URL", ""}) {
    ChannelRequest request = command_request();
    request.url = url;
    SCOPED_TRACE(url);
    expect_text_reply(std::move(request), 400, "not a command URL");
  }
}

TEST(CommandChannel, ChannelFetchNeedsAChannelIdAndFindsNoData) {
  const std::vector<std::pair<std::optional<std::string>, std::string>> fetches = {
      {std::nullopt, "missing channel id header"},
      {"", "missing channel id header"},
      {"abc", "missing channel id header"},
      {"-1", "missing channel id header"},
      {"4294967296", "missing channel id header"},
      {"7", "data not found"},
      {"4294967295", "data not found"},
  };
  for (const auto& [channel_id, message] : fetches) {
    ChannelRequest request = command_request(fetch_path);
    set_header(request, bridge_names::channel_id_header, channel_id);
    SCOPED_TRACE(channel_id.value_or("(missing)"));
    expect_command_error(std::move(request), message);
  }
  ChannelRequest lowercase = command_request(fetch_path);
  lowercase.headers.push_back({"vornake-channel-id", "7"});
  expect_command_error(std::move(lowercase), "data not found");
}

// A body whose backend fails to read it.
class UnreadableBody final : public SchemeBody::Source {
 public:
  std::optional<std::size_t> read(std::span<char>) override { return std::nullopt; }
  std::optional<std::size_t> skip(std::size_t) override { return std::nullopt; }
};

TEST(CommandChannel, AnswersWhatItCannotServeBeforeReadingHeaders) {
  // A request from a web view that has gone, whatever its headers and key.
  for (const std::vector<ChannelHeader>& headers :
       {std::vector<ChannelHeader>{},
        std::vector<ChannelHeader>{{std::string(bridge_names::key_header), "wrong"}},
        command_request().headers}) {
    ChannelRequest gone = command_request();
    gone.window_label.reset();
    gone.headers = headers;
    SCOPED_TRACE(headers.size());
    expect_text_reply(std::move(gone), 500, "failed to acquire webview reference");
  }

  struct Fault {
    std::function<SchemeBody()> body;
    int status;
    std::string text;
  };
  for (const Fault& fault : std::vector<Fault>{
           {[] { return SchemeBody(std::string(max_request_body + 1, '0')); }, 413,
            "request body is too large"},
           {[] { return SchemeBody(std::make_unique<UnreadableBody>()); }, 400,
            "request body cannot be read"},
       }) {
    ChannelRequest request = command_request();
    request.body = fault.body();
    request.headers.clear();
    SCOPED_TRACE(fault.text);
    expect_text_reply(std::move(request), fault.status, fault.text);
  }
}

TEST(CommandChannel, RunsTheCommandOfABodyUpToTheLimit) {
  for (const std::size_t size : {std::size_t{0}, max_request_body}) {
    ChannelRequest request = command_request();
    request.body = SchemeBody(std::string(size, '0'));
    SCOPED_TRACE(size);
    expect_command_error(std::move(request), "Command foo not allowed by ACL");
  }
}

}  // namespace
}  // namespace vornake::integration
