// Making any text well-formed UTF-8: bytes from the system and a script's UTF-16 strings.
#include "url/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace vornake::url::utf8 {
namespace {

constexpr std::string_view fffd = "\xEF\xBF\xBD";

std::string repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(Utf8, IllFormedBytesBecomeOneReplacementCharacterPerMaximalSubpart) {
  using namespace std::string_literals;
  struct Case {
    std::string in;
    std::string expected;
  };
  const Case cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"a\0b"s, "a\0b"s},  // NUL is a code point like any other
      {"\xC3\xA9\xF0\x9F\x98\x80", "\xC3\xA9\xF0\x9F\x98\x80"},  // é and an emoji, kept
      {"\xFF", std::string(fffd)},
      {"\xF0\x9F\x98", std::string(fffd)},               // an emoji cut short
      {"\xF0\x9F\x98x", std::string(fffd) + "x"},        // cut short by ASCII
      {"\xED\xA0\xBD", repeated(fffd, 3)},               // an encoded surrogate: each byte alone
      {"\xC0\xAF", repeated(fffd, 2)},                   // overlong
      {"ok\xF4\x90\x80\x80", "ok" + repeated(fffd, 4)},  // above U+10FFFF
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.in));
    const std::string out = well_formed(c.in);
    EXPECT_EQ(out, c.expected);
    EXPECT_TRUE(is_valid(out));
  }
}

TEST(Utf8, Utf16BecomesUtf8WithUnpairedSurrogatesReplaced) {
  struct Case {
    std::u16string in;
    std::string expected;
  };
  const Case cases[] = {
      {u"", ""},
      {u"chat", "chat"},
      {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
      {u"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},    // a pair
      {u"\xD83D", std::string(fffd)},         // a message cut inside an emoji
      {u"\xDE00x", std::string(fffd) + "x"},  // a low surrogate alone
      {u"\xD83D\xD83D\xDE00", std::string(fffd) + "\xF0\x9F\x98\x80"},  // the second pairs
      {u"\xDE00\xD83D", repeated(fffd, 2)},  // the wrong way round: no pair
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.expected));
    const std::string out = from_utf16(c.in);
    EXPECT_EQ(out, c.expected);
    EXPECT_TRUE(is_valid(out));
  }
}

}  // namespace
}  // namespace vornake::url::utf8
