// A command message as the page's transport script posts it over the message channel, read
// from its JSON text:
// {"cmd": string, "callback": u32, "error": u32, "payload": any,
//  "options": {"headers": {name: string}, "customProtocolIpcBlocked": bool}, <key field>: string}
// with "options" and its members optional (null counts as absent). Of a member named twice, the
// last counts, as in any JSON object read into a map. An escaped unpaired surrogate ("\ud83d",
// as JSON.stringify writes one) reads as U+FFFD.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace vornake::integration {

struct PageMessage {
  std::string cmd;
  std::uint32_t callback;
  std::uint32_t error;
  // The channel-id request header among "options.headers", whose names' case does not matter.
  // Of two names that differ only in case, the one that sorts first byte by byte counts,
  // wherever the page put it.
  std::optional<std::string> channel_id;
  std::string key;
};

// The message, or what is wrong with it, worded for a log line.
std::expected<PageMessage, std::string> read_page_message(std::string_view text);

}  // namespace vornake::integration
