#include "integration/page_message.h"

#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "integration/bridge_names.h"
#include "support/message.h"
#include "url/ascii.h"
#include "url/utf8.h"

namespace vornake::integration {
namespace {

using nlohmann::json;

// The message is read as a stream of JSON events rather than into a JSON object: a message
// arrives with every command, and only its few named members matter, so nothing else of it
// (a payload of any size, say) is kept.
class MessageReader {
 public:
  // What was read, checked in the order the fields are listed in the message's shape.
  std::expected<PageMessage, std::string> message() && {
    if (!root_is_object_) return std::unexpected("it is not a JSON object");
    if (!cmd_) return std::unexpected("\"cmd\" is missing or not a string");
    if (!callback_) {
      return std::unexpected("\"callback\" is missing or not a 32-bit unsigned integer");
    }
    if (!error_) return std::unexpected("\"error\" is missing or not a 32-bit unsigned integer");
    if (!has_payload_) return std::unexpected("\"payload\" is missing");
    if (options_not_object_) return std::unexpected("\"options\" is not an object");
    if (!blocked_is_boolean_) {
      return std::unexpected("\"options.customProtocolIpcBlocked\" is not a boolean");
    }
    if (headers_not_object_) return std::unexpected("\"options.headers\" is not an object");
    std::optional<std::string> channel_id;
    for (auto& [name, value] : headers_) {
      if (!value) return std::unexpected("a value of \"options.headers\" is not a string");
      if (!channel_id && url::ascii_equal_ignoring_case(name, bridge_names::channel_id_header)) {
        channel_id = std::move(value);
      }
    }
    if (!key_) {
      return std::unexpected(
          support::fill("\"{}\" is missing or not a string", {bridge_names::key_field}));
    }
    return PageMessage{std::move(*cmd_), *callback_, *error_, std::move(channel_id),
                       std::move(*key_)};
  }

  // The events of json::sax_parse; each answers whether to read on.
  bool null() { return take(Kind::null); }
  bool boolean(bool /*value*/) { return take(Kind::boolean); }
  bool number_integer(json::number_integer_t /*value*/) { return take(Kind::other); }
  bool number_unsigned(json::number_unsigned_t value) {
    number_ = value;
    return take(Kind::unsigned_number);
  }
  bool number_float(json::number_float_t /*value*/, const std::string& /*text*/) {
    return take(Kind::other);
  }
  bool string(std::string& value) {
    string_ = &value;
    return take(Kind::string);
  }
  bool binary(json::binary_t& /*value*/) { return take(Kind::other); }
  bool start_object(std::size_t /*members*/) {
    take(Kind::object);
    levels_.push_back(child_);
    return true;
  }
  bool start_array(std::size_t /*elements*/) {
    take(Kind::array);
    levels_.push_back(Level::skipped);
    return true;
  }
  bool end_object() { return end(); }
  bool end_array() { return end(); }
  bool key(std::string& name) {
    // Names are kept only where they pick a field.
    if (levels_.back() != Level::skipped) member_ = std::move(name);
    return true;
  }
  bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                   const json::exception& /*error*/) {
    return false;
  }

 private:
  enum class Kind { null, boolean, unsigned_number, string, object, array, other };
  // Whose members an object holds: the message's, its options', the request headers', or
  // those of a value that is not read (the payload, say).
  enum class Level { message, options, headers, skipped };

  // A value: the whole message, or a member of the object whose level is innermost, named
  // member_. A member named again replaces what its earlier value set.
  bool take(Kind kind) {
    child_ = Level::skipped;
    if (levels_.empty()) {
      root_is_object_ = kind == Kind::object;
      if (root_is_object_) child_ = Level::message;
    } else if (levels_.back() == Level::message) {
      take_message_member(kind);
    } else if (levels_.back() == Level::options) {
      take_option(kind);
    } else if (levels_.back() == Level::headers) {
      headers_.insert_or_assign(
          member_, kind == Kind::string ? std::optional(std::move(*string_)) : std::nullopt);
    }
    return true;
  }

  void take_message_member(Kind kind) {
    if (member_ == "cmd") {
      cmd_ = kind == Kind::string ? std::optional(std::move(*string_)) : std::nullopt;
    } else if (member_ == "callback") {
      callback_ = id(kind);
    } else if (member_ == "error") {
      error_ = id(kind);
    } else if (member_ == "payload") {
      has_payload_ = true;
    } else if (member_ == "options") {
      options_not_object_ = kind != Kind::object && kind != Kind::null;
      blocked_is_boolean_ = true;
      clear_headers();
      if (kind == Kind::object) child_ = Level::options;
    } else if (member_ == bridge_names::key_field) {
      key_ = kind == Kind::string ? std::optional(std::move(*string_)) : std::nullopt;
    }
  }

  void take_option(Kind kind) {
    if (member_ == "customProtocolIpcBlocked") {
      blocked_is_boolean_ = kind == Kind::boolean;
    } else if (member_ == "headers") {
      clear_headers();
      headers_not_object_ = kind != Kind::object && kind != Kind::null;
      if (kind == Kind::object) child_ = Level::headers;
    }
  }

  void clear_headers() {
    headers_not_object_ = false;
    headers_.clear();
  }

  std::optional<std::uint32_t> id(Kind kind) const {
    if (kind != Kind::unsigned_number || number_ > std::numeric_limits<std::uint32_t>::max()) {
      return std::nullopt;
    }
    return static_cast<std::uint32_t>(number_);
  }

  bool end() {
    levels_.pop_back();
    return true;
  }

  std::vector<Level> levels_;
  std::string member_;
  // The value of the event being taken, for the kinds that have one worth reading.
  json::number_unsigned_t number_ = 0;
  std::string* string_ = nullptr;
  // The level of the object that the value being taken opens.
  Level child_ = Level::skipped;

  bool root_is_object_ = false;
  std::optional<std::string> cmd_;
  std::optional<std::uint32_t> callback_;
  std::optional<std::uint32_t> error_;
  bool has_payload_ = false;
  bool options_not_object_ = false;
  bool blocked_is_boolean_ = true;
  bool headers_not_object_ = false;
  // Each request header's value, none where it is not a string; sorted by name.
  std::map<std::string, std::optional<std::string>> headers_;
  std::optional<std::string> key_;
};

// The UTF-16 code unit of the escape "\uXXXX" at `at`, if one is there.
std::optional<char16_t> escaped_unit(std::string_view text, std::size_t at) {
  if (text.size() < at + 6 || text[at] != '\\' || text[at + 1] != 'u') return std::nullopt;
  char16_t unit = 0;
  for (const char digit : text.substr(at + 2, 4)) {
    if (!url::is_ascii_hex_digit(digit)) return std::nullopt;
    unit = static_cast<char16_t>(unit * 16 + url::ascii_hex_digit_value(digit));
  }
  return unit;
}

// JSON.stringify writes an unpaired surrogate of a page's string (a message cut inside an
// emoji) as an escape, "\ud83d", which the JSON reader refuses. The text with each such
// escape made "\ufffd", as the string reads in UTF-8 (TextEncoder); nullopt when it holds
// none. A backslash and the character after it are one escape, so "\\ud83d" holds none.
std::optional<std::string> without_unpaired_surrogates(std::string_view text) {
  std::optional<std::string> mended;
  for (std::size_t at = text.find('\\'); at != std::string_view::npos; at = text.find('\\', at)) {
    const std::optional<char16_t> unit = escaped_unit(text, at);
    if (!unit) {
      at += 2;
      continue;
    }
    if (url::utf8::is_high_surrogate(*unit)) {
      if (const auto next = escaped_unit(text, at + 6);
          next && url::utf8::is_low_surrogate(*next)) {
        at += 12;
        continue;
      }
    }
    if (url::utf8::is_high_surrogate(*unit) || url::utf8::is_low_surrogate(*unit)) {
      if (!mended) mended.emplace(text);
      mended->replace(at + 2, 4, "fffd");
    }
    at += 6;
  }
  return mended;
}

}  // namespace

std::expected<PageMessage, std::string> read_page_message(std::string_view text) {
  // The JSON reader takes a NUL for the end of the text, and would read what comes before it
  // alone. JSON text has no place for one (a string holds it escaped).
  if (text.find('\0') != std::string_view::npos) return std::unexpected("it is not valid JSON");
  const std::optional<std::string> mended = without_unpaired_surrogates(text);
  MessageReader reader;
  if (!json::sax_parse(mended ? std::string_view(*mended) : text, &reader)) {
    return std::unexpected("it is not valid JSON");
  }
  return std::move(reader).message();
}

}  // namespace vornake::integration
