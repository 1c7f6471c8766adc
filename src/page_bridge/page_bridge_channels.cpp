#include "src/page_bridge/page_bridge_channels.h"

#include <string>
#include <utility>
#include <variant>

#include "integration/bridge_names.h"
#include "integration/injected_scripts.h"
#include "support/standard_error.h"

namespace vornake {

platform::CustomScheme command_scheme(const integration::CommandChannel& channel) {
  return {
      .name = std::string(integration::bridge_names::scheme),
      .cors_enabled = true,
      .handler =
          [&channel](platform::SchemeRequest request, platform::SchemeResponder responder) {
            auto answer = channel.answer(std::move(request));
            if (auto* reply = std::get_if<integration::ChannelReply>(&answer)) {
              std::move(responder).respond(std::move(*reply));
            } else {
              // The responder goes unanswered: the page's request stays pending until the
              // page goes away.
              support::write_to_standard_error(std::get<integration::NoReply>(answer).log_line);
            }
          },
  };
}

BridgeContent bridge_content(std::string_view bridge_key,
                             const integration::MessageChannel& channel) {
  BridgeContent content;
  content.scripts.push_back({.source = integration::injected_script(bridge_key)});
  content.message_handlers.push_back({
      .name = std::string(integration::bridge_names::message_handler),
      .handler =
          [&channel](const platform::ScriptMessage& message, platform::WebView& web_view) {
            const auto answer =
                channel.answer(message.body, message.frame_url, message.window_label);
            if (const auto* reply = std::get_if<integration::MessageReply>(&answer)) {
              web_view.evaluate_script(reply->script);
            } else {
              support::write_to_standard_error(std::get<integration::NoReply>(answer).log_line);
            }
          },
  });
  return content;
}

}  // namespace vornake
