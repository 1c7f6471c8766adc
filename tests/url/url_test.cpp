// The parser behaviours the shell relies on: host normalisation, URLs without a host, the
// pathname setter, failure texts, and ill-formed UTF-8.
#include "url/url.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "tests/url/testdata.h"

namespace vornake::url {
namespace {

using testdata::parse_exact;

TEST(Url, NormalisesHosts) {
  struct Case {
    std::string_view input;
    HostKind kind;
    std::string_view hostname;
    std::string_view href;
  };
  const Case cases[] = {
      {"https://APP.Vornake.COM", HostKind::domain, "app.vornake.com", "https://app.vornake.com/"},
      {"https://example.com./", HostKind::domain, "example.com.", "https://example.com./"},
      {"http://0x7f.1/", HostKind::ipv4, "127.0.0.1", "http://127.0.0.1/"},
      {"http://2130706433/", HostKind::ipv4, "127.0.0.1", "http://127.0.0.1/"},
      {"http://[0:0:0:0:0:0:0:1]/", HostKind::ipv6, "[::1]", "http://[::1]/"},
      {"https://bücher.example/", HostKind::domain, "xn--bcher-kva.example",
       "https://xn--bcher-kva.example/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const auto url = parse_exact(c.input);
    ASSERT_TRUE(url) << describe(url.error());
    EXPECT_EQ(url->host_kind(), c.kind);
    EXPECT_TRUE(url->has_host());
    EXPECT_EQ(url->hostname(), c.hostname);
    EXPECT_EQ(url->host(), c.hostname);
    EXPECT_EQ(url->href(), c.href);
  }
}

TEST(Url, DataUrlHasNoHost) {
  const auto url = parse_exact("data:text/html,<p>hi</p>");
  ASSERT_TRUE(url) << describe(url.error());
  EXPECT_FALSE(url->has_host());
  EXPECT_EQ(url->host_kind(), HostKind::none);
  EXPECT_EQ(url->host(), "");
  EXPECT_TRUE(url->has_opaque_path());
  EXPECT_EQ(url->protocol(), "data:");
  EXPECT_EQ(url->pathname(), "text/html,<p>hi</p>");
  EXPECT_EQ(url->origin(), "null");
}

TEST(Url, PathnameSetterKeepsQueryAndFragment) {
  struct Case {
    std::string_view input;
    std::string_view pathname;
    std::string_view href;
  };
  const Case cases[] = {
      {"https://a.example/x?q=1#f", "/app", "https://a.example/app?q=1#f"},
      {"https://a.example", "/app", "https://a.example/app"},
      {"https://a.example/x", "app", "https://a.example/app"},
      {"https://a.example/", "/a?b#c", "https://a.example/a%3Fb%23c"},
      {"https://a.example/x?q#f", "/p/../q", "https://a.example/q?q#f"},
      {"mailto:x", "/app", "mailto:x"},
      {"sc:/a?q", "//x", "sc:/.//x?q"},
      {"sc:/.//a#f", "/b", "sc:/b#f"},
      {"sc://h/a", "", "sc://h"},
      {"sc:/a", "", "sc:/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.input << " pathname " << c.pathname);
    auto url = parse_exact(c.input);
    ASSERT_TRUE(url) << describe(url.error());
    url->set_pathname(c.pathname);
    EXPECT_EQ(url->href(), c.href);
    const auto again = parse_exact(url->href());
    ASSERT_TRUE(again) << describe(again.error());
    EXPECT_EQ(url->pathname(), again->pathname());
    EXPECT_EQ(url->search(), again->search());
    EXPECT_EQ(url->hash(), again->hash());
  }
}

TEST(Url, PortsUpTo65535Parse) {
  // Leading zeros do not count towards the limit; the default port is left out.
  struct Case {
    std::string_view input;
    std::string_view port;
    std::string_view href;
  };
  const Case cases[] = {
      {"http://h:0/", "0", "http://h:0/"},
      {"http://h:00080/", "", "http://h/"},
      {"http://h:8080/", "8080", "http://h:8080/"},
      {"http://h:65534/", "65534", "http://h:65534/"},
      {"http://h:65535/", "65535", "http://h:65535/"},
      {"http://h:000000000000000000000065535/", "65535", "http://h:65535/"},
      {"sc://h:65535/", "65535", "sc://h:65535/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const auto url = parse_exact(c.input);
    ASSERT_TRUE(url) << describe(url.error());
    EXPECT_EQ(url->port(), c.port);
    EXPECT_EQ(url->href(), c.href);
  }

  // One past the limit, and numbers that a narrow integer would wrap round to a valid port
  // (2^32 + 80, 2^64 + 80).
  const std::string_view too_large[] = {
      "http://h:65536/",       "http://h:065536/",     "sc://h:65536/",
      "http://h:99999999999/", "http://h:4294967376/", "http://h:18446744073709551696/",
  };
  for (const auto input : too_large) {
    SCOPED_TRACE(input);
    const auto url = parse_exact(input);
    ASSERT_FALSE(url) << url->href();
    EXPECT_EQ(url.error(), ParseError::invalid_port);
  }
}

TEST(Url, FailuresSayWhy) {
  struct Case {
    std::string_view input;
    ParseError error;
    std::string_view text;
  };
  const Case cases[] = {
      {"https://[::1", ParseError::invalid_ipv6_address, "invalid IPv6 address"},
      {"foo", ParseError::relative_url_without_base, "relative URL without a base"},
      {"https://exa%00mple/", ParseError::invalid_domain_character, "invalid domain character"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const auto url = parse_exact(c.input);
    ASSERT_FALSE(url) << url->href();
    EXPECT_EQ(url.error(), c.error);
    EXPECT_EQ(describe(url.error()), c.text);
  }
}

TEST(Url, EveryFailureHasItsOwnText) {
  const ParseError errors[] = {
      ParseError::relative_url_without_base,
      ParseError::empty_host,
      ParseError::invalid_port,
      ParseError::invalid_ipv4_address,
      ParseError::invalid_ipv6_address,
      ParseError::invalid_domain_character,
      ParseError::invalid_host_character,
      ParseError::invalid_international_domain_name,
  };
  std::set<std::string_view> texts;
  for (const auto error : errors) {
    EXPECT_FALSE(describe(error).empty());
    texts.insert(describe(error));
  }
  EXPECT_EQ(texts.size(), std::size(errors));
}

TEST(Url, LongRunsEncodeEachByteWhereverItFalls) {
  // Runs of bytes that need no encoding are copied many at a time; a byte that needs it (or
  // the last that does not) at any offset of a long run comes out as it would alone.
  struct Case {
    std::string_view byte;
    std::string_view in_path;
    std::string_view in_query;
    std::string_view in_special_query;
    std::string_view in_fragment;
    std::string_view in_opaque_path;
  };
  const Case cases[] = {
      {" ", "%20", "%20", "%20", "%20", " "},
      {"\"", "%22", "%22", "%22", "%22", "\""},
      {"'", "'", "'", "%27", "'", "'"},
      {"<", "%3C", "%3C", "%3C", "%3C", "<"},
      {">", "%3E", "%3E", "%3E", "%3E", ">"},
      {"`", "%60", "`", "`", "%60", "`"},
      {"^", "%5E", "^", "^", "^", "^"},
      {"{", "%7B", "{", "{", "{", "{"},
      {"\x01", "%01", "%01", "%01", "%01", "%01"},
      {"\x1F", "%1F", "%1F", "%1F", "%1F", "%1F"},
      {"\x7F", "%7F", "%7F", "%7F", "%7F", "%7F"},
      {"\xC3\xA9", "%C3%A9", "%C3%A9", "%C3%A9", "%C3%A9", "%C3%A9"},
      {"!", "!", "!", "!", "!", "!"},
      {"~", "~", "~", "~", "~", "~"},
  };
  for (const auto& c : cases) {
    for (std::size_t offset = 0; offset <= 40; ++offset) {
      SCOPED_TRACE(testing::Message() << testing::PrintToString(c.byte) << " at " << offset);
      const std::string before(offset, 'a');
      const std::string after(41 - offset, 'z');  // so that the byte is never trimmed
      const std::string run = before + std::string(c.byte) + after;
      const auto expected = [&](std::string_view encoded) {
        return before + std::string(encoded) + after;
      };

      const auto special = parse_exact("https://h/" + run + "?" + run + "#" + run);
      ASSERT_TRUE(special) << describe(special.error());
      EXPECT_EQ(special->pathname(), "/" + expected(c.in_path));
      EXPECT_EQ(special->search(), "?" + expected(c.in_special_query));
      EXPECT_EQ(special->hash(), "#" + expected(c.in_fragment));

      const auto non_special = parse_exact("sc://h/" + run + "?" + run);
      ASSERT_TRUE(non_special) << describe(non_special.error());
      EXPECT_EQ(non_special->search(), "?" + expected(c.in_query));

      const auto opaque = parse_exact("sc:" + run + "?q");
      ASSERT_TRUE(opaque) << describe(opaque.error());
      EXPECT_EQ(opaque->pathname(), expected(c.in_opaque_path));
    }
  }
}

TEST(Url, IllFormedUtf8ReadsAsReplacementCharacters) {
  // One U+FFFD per maximal ill-formed subsequence, as the UTF-8 decoder of the Encoding
  // Standard produces; well-formed neighbours are kept.
  constexpr std::string_view fffd = "%EF%BF%BD";
  struct Case {
    std::string_view path;
    std::string expected;
  };
  const Case cases[] = {
      {"\xff", std::string(fffd)},
      {"\xe2\x82", std::string(fffd)},         // truncated three-byte form
      {"\xe2\x82x", std::string(fffd) + "x"},  // cut short by ASCII
      {"\xf0\x80\x80\x80", std::string(fffd) + std::string(fffd) + std::string(fffd) +
                               std::string(fffd)},  // overlong: every byte alone
      {"\xed\xa0\x80", std::string(fffd) + std::string(fffd) + std::string(fffd)},  // surrogate
      {"\xc3\xa9\xc3", "%C3%A9" + std::string(fffd)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.path));
    const auto url = parse_exact("https://example.com/" + std::string(c.path) + "?" +
                                 std::string(c.path) + "#" + std::string(c.path));
    ASSERT_TRUE(url) << describe(url.error());
    EXPECT_EQ(url->pathname(), "/" + c.expected);
    EXPECT_EQ(url->search(), "?" + c.expected);
    EXPECT_EQ(url->hash(), "#" + c.expected);
  }

  const auto in_host = parse_exact("https://\xff/");
  EXPECT_FALSE(in_host) << in_host->href();
}

}  // namespace
}  // namespace vornake::url
