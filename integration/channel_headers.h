// The headers of a custom-channel request and what a command request must carry in them.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/custom_scheme.h"

namespace vornake::integration {

// The channel's requests arrive through the bridge's custom scheme, with its headers.
using ChannelHeader = platform::HttpHeader;

// The value of the first header called `name`, whose case does not matter (ASCII); nullopt
// when there is none.
std::optional<std::string_view> find_header(std::span<const ChannelHeader> headers,
                                            std::string_view name);

// The headers every command request carries. The views point into the request's headers.
struct InvokeHeaders {
  std::string_view key;
  std::string_view origin;
  std::uint32_t callback;
  std::uint32_t error;
};

// Reads, in this order, the key, Origin, callback-id and error-id headers and checks the
// content type (JSON or bytes); fails with the text that names the first fault.
std::expected<InvokeHeaders, std::string> read_invoke_headers(
    std::span<const ChannelHeader> headers);

}  // namespace vornake::integration
