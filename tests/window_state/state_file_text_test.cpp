// The written form and the accepted form of the window state file.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "tests/window_state/record_printer.h"
#include "window_state/state_file.h"

namespace vornake::window_state {
namespace {

// Fixes the JSON text of a StateCache from both sides: parse runs against a table of accepted and
// rejected texts, render against exact strings, and the two together against 3000 generated
// caches. The handwritten cases grow from one record that is spelled out several times, as
// main_record, as main_text and as the member list in main_object, so a change to one must be made
// in the others. The helpers with_main, main_object and main_with alter one detail of that record,
// which leaves a rejected case with a single reason to fail.
constexpr Record main_record{.width = 1440,
                             .height = 900,
                             .x = 240,
                             .y = 120,
                             .prev_x = 240,
                             .prev_y = 120,
                             .maximized = false,
                             .visible = true,
                             .decorated = true,
                             .fullscreen = false};

// Each boolean here is the opposite of its default in Record{}, whereas main_record has the
// defaults. A reader or writer that lost a boolean would pass with main_record and fail with this
// one.
constexpr Record extreme_record{.width = std::numeric_limits<std::uint32_t>::max(),
                                .height = 0,
                                .x = std::numeric_limits<std::int32_t>::min(),
                                .y = std::numeric_limits<std::int32_t>::max(),
                                .prev_x = -200,
                                .prev_y = -1,
                                .maximized = true,
                                .visible = false,
                                .decorated = false,
                                .fullscreen = true};

// Compared byte for byte with what render returns: two spaces per level, members in the order of
// Record, and no line feed after the last brace. Cases that need a line feed add their own.
constexpr std::string_view main_text = R"({
  "main": {
    "width": 1440,
    "height": 900,
    "x": 240,
    "y": 120,
    "prev_x": 240,
    "prev_y": 120,
    "maximized": false,
    "visible": true,
    "decorated": true,
    "fullscreen": false
  }
})";

// A file holding one record `main`, written as `record`.
std::string with_main(std::string_view record) {
  // The record text goes in unchecked, so a case can pass an array, a wrong type or broken JSON.
  return R"({"main": )" + std::string(record) + "}";
}

// main_record as an object: its members in table order, without the one of `without_key`,
// then `extra` (member text) when given.
std::string main_object(std::string_view extra = {}, std::string_view without_key = {}) {
  const std::pair<std::string_view, std::string_view> members[] = {
      {"width", "1440"},     {"height", "900"},       {"x", "240"},           {"y", "120"},
      {"prev_x", "240"},     {"prev_y", "120"},       {"maximized", "false"}, {"visible", "true"},
      {"decorated", "true"}, {"fullscreen", "false"},
  };
  std::string object;
  for (const auto& [key, value] : members) {
    // The default without_key is empty and equals none of the keys, so all ten members stay.
    if (key == without_key) continue;
    // The object is still empty until a member has been kept, so the opening brace goes with the
    // first kept member, whichever it is. Without "width" the text starts with {"height": 900.
    object += (object.empty() ? "{\"" : ", \"") + std::string(key) + "\": " + std::string(value);
  }
  if (!extra.empty()) object += ", " + std::string(extra);
  return object + "}";
}

// main_object with `key` given `value` instead.
std::string main_with(std::string_view key, std::string_view value) {
  // The old member has to go, since a key given twice makes the record invalid for another reason
  // than the one under test. The new one lands at the end, which is harmless because members may
  // come in any order. The value is raw JSON, so a string brings its own quotes: main_with("x",
  // "-200") ends in "x": -200}.
  return main_object("\"" + std::string(key) + "\": " + std::string(value), key);
}

TEST(StateFileText, ReadsTheAcceptedFormOnly) {
  using namespace std::string_literals;
  struct Case {
    std::string name;
    // Held as std::string so that a NUL byte can be part of the text. Those cases also need the s
    // suffix on their literals: without it the text would end at the NUL, leaving "{}", which is
    // valid.
    std::string text;
    std::optional<StateCache> expected;  // nullopt: invalid
  };
  const StateCache only_main{{"main", main_record}};
  // Not the same as nullopt: "{}" is a valid file without records, while an invalid file gives no
  // cache at all.
  const StateCache empty;
  Record moved_left = main_record;
  moved_left.x = -200;
  const Case cases[] = {
      // Accepted.
      {"empty object", "{}", empty},
      {"the written form", std::string(main_text), only_main},
      {"whitespace around", " \t\r\n{}\r\n\n  \t", empty},
      {"trailing line feeds and spaces", std::string(main_text) + "\n\n  \n", only_main},
      {"keys in another order",
       with_main(R"({"fullscreen": false, "decorated": true, "visible": true,
                     "maximized": false, "prev_y": 120, "prev_x": 240, "y": 120, "x": 240,
                     "height": 900, "width": 1440})"),
       only_main},
      {"an unknown member is dropped", with_main(main_object(R"("zoom": 1.5)")), only_main},
      {"unknown members of every kind are skipped",
       with_main(main_object(
           R"("zoom": {"width": [1, {"x": null}], "fullscreen": "x"}, "a": [[], {}],
              "b": null, "c": "text", "d": -1.5e-3, "e": true, "f": 18446744073709551616)")),
       only_main},
      {"the array form", with_main("[1440, 900, 240, 120, 240, 120, false, true, true, false]"),
       only_main},
      {"negative positions", with_main(main_with("x", "-200")), StateCache{{"main", moved_left}}},
      {"the extremes",
       with_main(R"({"width": 4294967295, "height": 0, "x": -2147483648, "y": 2147483647,
                     "prev_x": -200, "prev_y": -1, "maximized": true, "visible": false,
                     "decorated": false, "fullscreen": true})"),
       StateCache{{"main", extreme_record}}},
      {"minus zero is zero", with_main("[-0, -0, -0, -0, -0, -0, false, true, true, false]"),
       StateCache{{"main", Record{}}}},
      {"duplicate label",
       R"({"main": [1, 1, 1, 1, 1, 1, true, true, true, true],
           "main": [1440, 900, 240, 120, 240, 120, false, true, true, false]})",
       only_main},
      {"escapes are decoded before names compare",
       R"({"\u006d\u0061in": {"\u0077idth": 1440, "height": 900, "x": 240, "y": 120,
           "prev_x": 240, "prev_y": 120, "maximized": false, "visible": true,
           "decorated": true, "fullscreen": false}})",
       only_main},
      {"labels with escapes and other characters",
       R"({"a\"b\\c\/d\u0000\u001f\t\u00e9\ud83d\ude00": [0, 0, 0, 0, 0, 0, false, true, true, false],
           "é😀": [0, 0, 0, 0, 0, 0, false, true, true, false],
           "": [0, 0, 0, 0, 0, 0, false, true, true, false]})",
       StateCache{{"a\"b\\c/d\0\x1f\t\xC3\xA9\xF0\x9F\x98\x80"s, Record{}},
                  {"\xC3\xA9\xF0\x9F\x98\x80", Record{}},
                  {"", Record{}}}},
      // Invalid: not one object.
      {"no text", "", std::nullopt},
      {"only whitespace", " \n", std::nullopt},
      {"an array", "[]", std::nullopt},
      {"null", "null", std::nullopt},
      {"a number", "1", std::nullopt},
      {"a string", R"("main")", std::nullopt},
      {"an unterminated object", "{", std::nullopt},
      {"text after the object", "{} x", std::nullopt},
      {"a second object", std::string(main_text) + "\n{}", std::nullopt},
      {"a comma after the object", "{},", std::nullopt},
      {"a comment", "{} // saved", std::nullopt},
      {"a NUL byte after the object", "{}\0"s, std::nullopt},
      {"a NUL byte and text after the object", "{}\0{\"x\": 1}"s, std::nullopt},
      {"a byte-order mark", "\xEF\xBB\xBF{}", std::nullopt},
      {"a byte-order mark before a record", "\xEF\xBB\xBF" + std::string(main_text), std::nullopt},
      {"a trailing comma", with_main(main_object(R"("zoom": 1,)")), std::nullopt},
      // Invalid: a member that is no record.
      {"a number for a record", R"({"main": 1})", std::nullopt},
      {"null for a record", R"({"main": null})", std::nullopt},
      {"a string for a record", R"({"main": "x"})", std::nullopt},
      {"one record lacks fullscreen",
       R"({"other": [0, 0, 0, 0, 0, 0, false, true, true, false], "main": )" +
           main_object({}, "fullscreen") + "}",
       std::nullopt},
      {"a key twice", with_main(main_object(R"("width": 1440)")), std::nullopt},
      {"a key twice, once escaped", with_main(main_object(R"("\u0078": 240)")), std::nullopt},
      {"nine values", with_main("[1440, 900, 240, 120, 240, 120, false, true, true]"),
       std::nullopt},
      {"eleven values", with_main("[1440, 900, 240, 120, 240, 120, false, true, true, false, 1]"),
       std::nullopt},
      {"values out of order", with_main("[1440, 900, 240, 120, 240, 120, true, 0, true, false]"),
       std::nullopt},
      {"a container among the values",
       with_main("[1440, 900, 240, 120, 240, 120, false, true, true, []]"), std::nullopt},
      // Invalid: a field's value.
      {"a fraction", with_main(main_with("width", "1440.0")), std::nullopt},
      {"an exponent", with_main(main_with("width", "1e3")), std::nullopt},
      {"an upper-case exponent", with_main(main_with("x", "14E1")), std::nullopt},
      {"a fraction with an exponent", with_main(main_with("x", "14.40e2")), std::nullopt},
      {"a negative width", with_main(main_with("width", "-1")), std::nullopt},
      {"a width beyond 32 bits", with_main(main_with("height", "4294967296")), std::nullopt},
      {"an x beyond 31 bits", with_main(main_with("x", "2147483648")), std::nullopt},
      {"an x below -2^31", with_main(main_with("prev_x", "-2147483649")), std::nullopt},
      {"a number beyond 64 bits", with_main(main_with("y", "18446744073709551616")), std::nullopt},
      {"a leading zero", with_main(main_with("y", "0120")), std::nullopt},
      {"a plus sign", with_main(main_with("y", "+120")), std::nullopt},
      {"a string for a number", with_main(main_with("width", R"("1440")")), std::nullopt},
      {"null for a number", with_main(main_with("prev_y", "null")), std::nullopt},
      {"a boolean for a number", with_main(main_with("width", "true")), std::nullopt},
      {"a number for a boolean", with_main(main_with("maximized", "0")), std::nullopt},
      {"a string for a boolean", with_main(main_with("visible", R"("true")")), std::nullopt},
      {"null for a boolean", with_main(main_with("decorated", "null")), std::nullopt},
      {"an array for a number", with_main(main_with("width", "[1440]")), std::nullopt},
      {"an object for a boolean", with_main(main_with("fullscreen", "{}")), std::nullopt},
      // Invalid: the text of a string.
      {"a byte that is not UTF-8", "{\"\xFF\": [0, 0, 0, 0, 0, 0, false, true, true, false]}",
       std::nullopt},
      {"a truncated sequence", "{\"\xC3\": [0, 0, 0, 0, 0, 0, false, true, true, false]}",
       std::nullopt},
      {"an overlong sequence", "{\"\xC0\xAF\": [0, 0, 0, 0, 0, 0, false, true, true, false]}",
       std::nullopt},
      {"an encoded surrogate", "{\"\xED\xA0\x80\": [0, 0, 0, 0, 0, 0, false, true, true, false]}",
       std::nullopt},
      {"a lone surrogate escape", R"({"\ud800": [0, 0, 0, 0, 0, 0, false, true, true, false]})",
       std::nullopt},
      {"a raw control character", "{\"a\tb\": [0, 0, 0, 0, 0, 0, false, true, true, false]}",
       std::nullopt},
      {"invalid UTF-8 in a skipped member", with_main(main_object("\"zoom\": \"\xFF\"")),
       std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse(c.text), c.expected) << c.name;
  }
}

TEST(StateFileText, WritesTheExactForm) {
  using namespace std::string_literals;
  struct Case {
    std::string name;
    StateCache cache;
    std::string text;
  };
  // All ten members are written even when they equal the defaults, as record "a" shows, because
  // parse rejects a record that lacks one. An empty cache is "{}" without a line break inside.
  const Case cases[] = {
      {"an empty cache", {}, "{}"},
      {"one record", {{"main", main_record}}, std::string(main_text)},
      {"two records, the default one and the extremes",
       {{"a", Record{}}, {"b", extreme_record}},
       R"({
  "a": {
    "width": 0,
    "height": 0,
    "x": 0,
    "y": 0,
    "prev_x": 0,
    "prev_y": 0,
    "maximized": false,
    "visible": true,
    "decorated": true,
    "fullscreen": false
  },
  "b": {
    "width": 4294967295,
    "height": 0,
    "x": -2147483648,
    "y": 2147483647,
    "prev_x": -200,
    "prev_y": -1,
    "maximized": true,
    "visible": false,
    "decorated": false,
    "fullscreen": true
  }
})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(render(c.cache), c.text) << c.name;
  }
}

// A rendering with an empty label starts with six characters: a brace, a line feed, two spaces and
// two quotes. With these cut off, the rest is the same for each label, so a case states just its
// quoted label.
TEST(StateFileText, EscapesLabels) {
  using namespace std::string_literals;
  // What follows the label is the same for every label (WritesTheExactForm checks it).
  const std::string after_label =
      render({{"", Record{}}}).substr(std::string_view("{\n  \"\"").size());
  struct Case {
    std::string label;
    std::string written;
  };
  const Case cases[] = {
      {"", R"("")"},
      {"quote \" and backslash \\", R"("quote \" and backslash \\")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {"\0\x01\x0b\x0e\x1a\x1f"s, R"("\u0000\u0001\u000b\u000e\u001a\u001f")"},
      // Everything else as its bytes: slash, DEL, non-ASCII, beyond the Basic Multilingual Plane.
      {"/\x7f\xC3\xA9\xE2\x80\xA8\xF0\x9F\x98\x80",
       "\"/\x7f\xC3\xA9\xE2\x80\xA8\xF0\x9F\x98\x80\""},
      // Bytes that are no UTF-8 become U+FFFD each, and the file stays readable.
      {"a\xFF\xC3", "\"a\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) {
    const std::string text = render({{c.label, Record{}}});
    EXPECT_EQ(text, "{\n  " + c.written + after_label) << c.label;
    // Checks only that the text is accepted, not that the label is the same: a label with replaced
    // bytes reads back with U+FFFD in their place.
    EXPECT_TRUE(parse(text)) << c.label;
  }
}

TEST(StateFileText, TheArrayFormIsWrittenBackAsAnObject) {
  const auto cache = parse(with_main("[1440, 900, 240, 120, 240, 120, false, true, true, false]"));
  // If parse fails, transform passes the nullopt on and the comparison fails, so there is no need
  // to test the optional first.
  EXPECT_EQ(cache.transform(render), std::optional<std::string>(main_text));
}

// Random caches: labels of control characters, ASCII, and UTF-8 sequences of every length;
// fields mostly at and around their limits.
class CacheGenerator {
 public:
  StateCache cache() {
    StateCache result;
    // Labels may repeat, in which case the later record replaces the earlier one and the cache
    // ends up with fewer entries than were drawn. Zero draws give the empty cache.
    for (int count = pick(0, 4); count > 0; --count) result[label()] = record();
    return result;
  }

 private:
  // Both ends are included, so pick(0, 4) has five outcomes.
  int pick(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }

  std::string label() {
    std::string text;
    // Counts code points, not bytes: eight of them can take up to 32 bytes. Zero gives the empty
    // label, which is a valid one.
    for (int count = pick(0, 8); count > 0; --count) append_utf8(text, code_point());
    return text;
  }

  char32_t code_point() {
    // The kind is drawn first, so control characters and each encoded length turn up equally
    // often. One draw over the whole code point range would almost always give three or four
    // bytes.
    switch (pick(0, 4)) {
      case 0: return static_cast<char32_t>(pick(0, 0x1f));
      case 1: return static_cast<char32_t>(pick(0x20, 0x7f));
      case 2: return static_cast<char32_t>(pick(0x80, 0x7ff));
      case 3: {
        // The range is shortened by the 0x800 surrogates and the values from 0xd800 on are moved
        // past them: 0xd7ff stays, 0xd800 becomes 0xe000 and 0xf7ff becomes 0xffff. An encoded
        // surrogate is not valid UTF-8, so such a label could not read back as written.
        const int value = pick(0x800, 0xffff - 0x800);  // no surrogates
        return static_cast<char32_t>(value < 0xd800 ? value : value + 0x800);
      }
      default: return static_cast<char32_t>(pick(0x10000, 0x10ffff));
    }
  }

  // Expects a code point up to 0x10ffff that is no surrogate and does not check this; code_point
  // keeps to it. For example 0xe9 gives 0xc0 | 3 and 0x80 | 0x29, the bytes C3 A9.
  static void append_utf8(std::string& text, char32_t c) {
    const auto byte = [&](std::uint32_t value) { text += static_cast<char>(value); };
    if (c < 0x80) {
      byte(c);
    } else if (c < 0x800) {
      byte(0xc0 | (c >> 6));
      byte(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
      byte(0xe0 | (c >> 12));
      byte(0x80 | ((c >> 6) & 0x3f));
      byte(0x80 | (c & 0x3f));
    } else {
      // The lead byte takes the bits above the lowest 18 and each following byte takes six.
      // 0x1f600 becomes F0 9F 98 80.
      byte(0xf0 | (c >> 18));
      byte(0x80 | ((c >> 12) & 0x3f));
      byte(0x80 | ((c >> 6) & 0x3f));
      byte(0x80 | (c & 0x3f));
    }
  }

  template <class Integer>
  Integer integer() {
    using limits = std::numeric_limits<Integer>;
    // Limits and small values make up three of four draws, because a uniform draw over 32 bits
    // would hardly ever hit them.
    switch (pick(0, 3)) {
      case 0: return limits::min();
      case 1: return limits::max();
      // For an unsigned type the negative values wrap around: -1 becomes 4294967295 and -2 becomes
      // 4294967294, so this case also covers the upper end.
      case 2: return static_cast<Integer>(pick(-2, 2));
      default: return std::uniform_int_distribution<Integer>(limits::min(), limits::max())(random_);
    }
  }

  bool boolean() { return pick(0, 1) == 1; }

  Record record() {
    // Braced initialisers are evaluated in the order written, so moving a field changes which
    // values the following draws give.
    return Record{.width = integer<std::uint32_t>(),
                  .height = integer<std::uint32_t>(),
                  .x = integer<std::int32_t>(),
                  .y = integer<std::int32_t>(),
                  .prev_x = integer<std::int32_t>(),
                  .prev_y = integer<std::int32_t>(),
                  .maximized = boolean(),
                  .visible = boolean(),
                  .decorated = boolean(),
                  .fullscreen = boolean()};
  }

  // The fixed seed repeats the same draws on every run, so a failure can be reproduced with the
  // same standard library. Another library may turn the same engine output into other values.
  std::mt19937 random_{20240601};
};

TEST(StateFileText, EveryCacheReadsBackAsWritten) {
  // Made once, outside the loop: a new generator in each round would start from the same seed and
  // test one cache 3000 times.
  CacheGenerator generator;
  for (int round = 0; round < 3000; ++round) {
    const StateCache cache = generator.cache();
    const std::string text = render(cache);
    // Equality holds because the generated labels are valid UTF-8; otherwise render would replace
    // bytes. The first mismatch ends the test and prints its text, instead of reporting up to 3000
    // failures.
    ASSERT_EQ(parse(text), cache) << text;
  }
}

}  // namespace
}  // namespace vornake::window_state
