// The message channel: the page posts each command as JSON text to the bridge's script
// message handler, and the shell answers by running the command's callback in the page.
// Decides the answer from the message alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "integration/command.h"
#include "integration/permissions.h"

namespace vornake::integration {

// The script to run in the page that sent the message.
struct MessageReply {
  std::string script;
};

class MessageChannel {
 public:
  // `key` is this run's bridge key.
  MessageChannel(std::string key, PermissionSet permissions);

  // `text` is the message as the page posted it, `frame_url` the URL of the frame that
  // posted it and `window_label` the label of its web view's window (nullopt when that web
  // view has gone). A message that cannot be answered (malformed, wrong key, web view gone)
  // gives nothing but a line for standard error.
  std::variant<MessageReply, NoReply> answer(std::string_view text, std::string_view frame_url,
                                             std::optional<std::string_view> window_label) const;

 private:
  std::string key_;
  PermissionSet permissions_;
};

}  // namespace vornake::integration
