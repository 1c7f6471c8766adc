#include "integration/channel_headers.h"

#include <algorithm>
#include <array>

#include "integration/bridge_names.h"
#include "integration/decimal_u32.h"
#include "support/message.h"
#include "url/ascii.h"
#include "url/url.h"
#include "url/utf8.h"

namespace vornake::integration {
namespace {

constexpr std::string_view origin_header = "Origin";
constexpr std::string_view content_type_header = "Content-Type";
constexpr std::array<std::string_view, 2> accepted_media_types = {"application/json",
                                                                  "application/octet-stream"};

std::expected<std::string_view, std::string> read_text_header(
    std::span<const ChannelHeader> headers, std::string_view name) {
  const auto value = find_header(headers, name);
  if (!value) return std::unexpected(support::fill("missing {} header", {name}));
  if (!url::utf8::is_valid(*value)) {
    return std::unexpected(support::fill("{} header value must be a string", {name}));
  }
  return *value;
}

std::expected<std::uint32_t, std::string> read_id_header(std::span<const ChannelHeader> headers,
                                                         std::string_view name) {
  const auto text = read_text_header(headers, name);
  if (!text) return std::unexpected(text.error());
  const auto id = parse_decimal_u32(*text);
  if (!id)
    return std::unexpected(support::fill("{} header value must be a numeric string", {name}));
  return *id;
}

std::string_view trim_http_whitespace(std::string_view text) {
  constexpr std::string_view whitespace = " \t\r\n";
  const std::size_t begin = text.find_first_not_of(whitespace);
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(whitespace) - begin + 1);
}

// The body is read as JSON or as bytes; a media type's parameters (charset) do not matter.
std::expected<void, std::string> check_content_type(std::span<const ChannelHeader> headers) {
  const auto value = find_header(headers, content_type_header);
  if (!value) return std::unexpected("unknown content type");
  const std::string_view media_type = trim_http_whitespace(value->substr(0, value->find(';')));
  const bool accepted = std::ranges::any_of(accepted_media_types, [&](std::string_view accepted) {
    return url::ascii_equal_ignoring_case(media_type, accepted);
  });
  if (!accepted)
    return std::unexpected(support::fill("content type {} is not implemented", {*value}));
  return {};
}

}  // namespace

std::optional<std::string_view> find_header(std::span<const ChannelHeader> headers,
                                            std::string_view name) {
  const auto found = std::ranges::find_if(headers, [&](const ChannelHeader& header) {
    return url::ascii_equal_ignoring_case(header.name, name);
  });
  if (found == headers.end()) return std::nullopt;
  return found->value;
}

std::expected<InvokeHeaders, std::string> read_invoke_headers(
    std::span<const ChannelHeader> headers) {
  const auto key = read_text_header(headers, bridge_names::key_header);
  if (!key) return std::unexpected(key.error());
  const auto origin = read_text_header(headers, origin_header);
  if (!origin) return std::unexpected(origin.error());
  if (!url::Url::parse(*origin)) return std::unexpected("Origin header is not a valid URL");
  const auto callback = read_id_header(headers, bridge_names::callback_header);
  if (!callback) return std::unexpected(callback.error());
  const auto error = read_id_header(headers, bridge_names::error_header);
  if (!error) return std::unexpected(error.error());
  if (auto content_type = check_content_type(headers); !content_type) {
    return std::unexpected(std::move(content_type.error()));
  }
  return InvokeHeaders{*key, *origin, *callback, *error};
}

}  // namespace vornake::integration
