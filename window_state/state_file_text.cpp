// The text of the window state file: the exact written form, and the strict reader of the
// accepted form.
#include <algorithm>
#include <array>
#include <bitset>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <ranges>
#include <utility>
#include <variant>

#include "window_state/state_file.h"

namespace vornake::window_state {

namespace {

// The record's fields, in the order of the written form and of the array form.
struct Field {
  std::string_view key;
  std::variant<std::uint32_t Record::*, std::int32_t Record::*, bool Record::*> member;
};
constexpr std::array<Field, 10> fields{{
    {"width", &Record::width},
    {"height", &Record::height},
    {"x", &Record::x},
    {"y", &Record::y},
    {"prev_x", &Record::prev_x},
    {"prev_y", &Record::prev_y},
    {"maximized", &Record::maximized},
    {"visible", &Record::visible},
    {"decorated", &Record::decorated},
    {"fullscreen", &Record::fullscreen},
}};

// A JSON value that is not a container, as far as a field cares: an integer, a boolean, or
// anything else (null, a string, a number with a fraction or an exponent).
using Scalar = std::variant<std::monostate, bool, std::int64_t, std::uint64_t>;

bool set(bool& field, const Scalar& value) {
  const bool* literal = std::get_if<bool>(&value);
  if (literal == nullptr) return false;
  field = *literal;
  return true;
}

template <std::integral Integer>
bool set(Integer& field, const Scalar& value) {
  return std::visit(
      [&field]<class Value>(Value number) {
        if constexpr (std::same_as<Value, std::int64_t> || std::same_as<Value, std::uint64_t>) {
          if (!std::in_range<Integer>(number)) return false;
          field = static_cast<Integer>(number);
          return true;
        } else {
          return false;
        }
      },
      value);
}

// Follows nlohmann's SAX events through the accepted form. An event out of place returns
// false, which ends the parse as a failure.
class Reader {
 public:
  bool null() { return scalar(std::monostate{}); }
  bool boolean(bool value) { return scalar(value); }
  // nlohmann reports a non-negative integer through number_unsigned, a negative one (and
  // "-0") through number_integer, and a number with a fraction or an exponent, or beyond 64
  // bits, as a float. It fails one beyond the range of a double (1e400), even where the
  // value would be skipped.
  bool number_integer(std::int64_t value) { return scalar(value); }
  bool number_unsigned(std::uint64_t value) { return scalar(value); }
  bool number_float(double /*value*/, const std::string& /*text*/) {
    return scalar(std::monostate{});
  }
  bool string(std::string& /*value*/) { return scalar(std::monostate{}); }
  bool binary(nlohmann::json::binary_t& /*value*/) { return false; }

  bool start_object(std::size_t /*elements*/) { return open(Container::object); }
  bool start_array(std::size_t /*elements*/) { return open(Container::array); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(std::string& name) {
    if (skip_depth_ > 0) return true;
    if (place_ == Place::labels) {
      label_ = std::move(name);
      return true;
    }
    // In a record object: one of the ten keys, seen for the first time, or a member to skip.
    const auto found = std::ranges::find(fields, name, &Field::key);
    field_.reset();
    if (found != fields.end()) field_ = static_cast<std::size_t>(found - fields.begin());
    return !field_ || !seen_.test(*field_);
  }

  bool parse_error(std::size_t /*position*/, const std::string& /*last_token*/,
                   const nlohmann::json::exception& /*error*/) {
    return false;
  }

  StateCache take() && { return std::move(cache_); }

 private:
  enum class Place { top_level, labels, record_object, record_array };
  enum class Container { object, array };

  bool open(Container container) {
    if (skip_depth_ > 0) {
      ++skip_depth_;
      return true;
    }
    switch (place_) {
      case Place::top_level:
        if (container != Container::object) return false;
        place_ = Place::labels;
        return true;
      case Place::labels:
        place_ = container == Container::object ? Place::record_object : Place::record_array;
        record_ = {};
        seen_.reset();
        next_ = 0;
        return true;
      case Place::record_object:
        // The value of an unknown member is skipped whole; a field's value is no container.
        if (field_) return false;
        skip_depth_ = 1;
        return true;
      case Place::record_array: return false;
    }
    return false;
  }

  bool close() {
    if (skip_depth_ > 0) {
      --skip_depth_;
      return true;
    }
    switch (place_) {
      case Place::labels: return true;  // the top-level object; strict parsing allows no more
      case Place::record_object:
        if (!seen_.all()) return false;
        break;
      case Place::record_array:
        if (next_ != fields.size()) return false;
        break;
      case Place::top_level: return false;
    }
    // A later record of the same label replaces the earlier one.
    cache_.insert_or_assign(std::move(label_), record_);
    place_ = Place::labels;
    return true;
  }

  bool scalar(const Scalar& value) {
    if (skip_depth_ > 0) return true;
    switch (place_) {
      case Place::record_object:
        if (!field_) return true;  // an unknown member's value
        seen_.set(*field_);
        return assign(*field_, value);
      case Place::record_array:
        if (next_ == fields.size()) return false;
        return assign(next_++, value);
      case Place::top_level:
      case Place::labels: return false;
    }
    return false;
  }

  bool assign(std::size_t index, const Scalar& value) {
    return std::visit([&](auto member) { return set(record_.*member, value); },
                      fields[index].member);
  }

  Place place_ = Place::top_level;
  std::size_t skip_depth_ = 0;  // > 0 inside the value of an unknown member
  std::string label_;
  Record record_;
  std::bitset<fields.size()> seen_;   // the keys a record object has given
  std::optional<std::size_t> field_;  // the field the current member sets; none: skip it
  std::size_t next_ = 0;              // the field the next value of a record array sets
  StateCache cache_;
};

nlohmann::ordered_json as_json(const Record& record) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const Field& field : fields) {
    std::visit([&](auto member) { object[std::string(field.key)] = record.*member; }, field.member);
  }
  return object;
}

}  // namespace

std::string render(const StateCache& cache) {
  // The labels of a cache are distinct: the entries go straight into the object's list,
  // without the search of each insertion that would make writing quadratic.
  const auto entries = cache | std::views::transform([](const auto& entry) {
                         return std::pair<const std::string, nlohmann::ordered_json>(
                             entry.first, as_json(entry.second));
                       });
  const nlohmann::ordered_json document(
      nlohmann::ordered_json::object_t(entries.begin(), entries.end()));
  // dump(2) writes exactly the written form: two-space layout, ": ", lower-case \u00xx,
  // other bytes as they are, no final line feed, and "{}" for an empty object. In a label
  // that is not UTF-8, U+FFFD replaces what is not, instead of an exception: the file stays
  // readable.
  return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<StateCache> parse(std::string_view text) {
  // nlohmann skips a byte-order mark, and takes a NUL byte for the end of the text; the file
  // allows neither (a NUL byte is no JSON whitespace, and no raw control character may stand
  // in a string).
  if (text.starts_with("\xEF\xBB\xBF") || text.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  Reader reader;
  if (!nlohmann::json::sax_parse(text, &reader, nlohmann::json::input_format_t::json,
                                 /*strict=*/true)) {
    return std::nullopt;
  }
  return std::move(reader).take();
}

}  // namespace vornake::window_state
