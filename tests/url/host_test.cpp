#include "url/host.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace vornake::url {
namespace {

// A prefix stands in for the part of the URL written before the host: a success must append
// after it, a failure must leave it alone.
constexpr std::string_view written_before = "x://";

struct Parsed {
  std::string_view input;
  std::string_view host;
  HostKind kind;
};

struct Rejected {
  std::string_view input;
  ParseError error;
};

void expect_parsed(const Parsed& test, bool is_special) {
  SCOPED_TRACE(testing::Message() << "input: \"" << test.input << '"');
  std::string out(written_before);
  const auto kind = append_host(out, test.input, is_special);
  ASSERT_TRUE(kind.has_value()) << "error " << static_cast<int>(kind.error());
  EXPECT_EQ(static_cast<int>(*kind), static_cast<int>(test.kind));
  EXPECT_EQ(out, std::string(written_before) + std::string(test.host));
}

void expect_rejected(const Rejected& test, bool is_special) {
  SCOPED_TRACE(testing::Message() << "input: \"" << test.input << '"');
  std::string out(written_before);
  const auto kind = append_host(out, test.input, is_special);
  ASSERT_FALSE(kind.has_value()) << "parsed as " << out;
  EXPECT_EQ(static_cast<int>(kind.error()), static_cast<int>(test.error));
  EXPECT_EQ(out, written_before);
}

TEST(AppendHost, ParsesSpecialHosts) {
  const Parsed tests[] = {
      // Domains: lowercased, percent-decoded, and UTS #46 ToASCII when not ASCII.
      {"EXAMPLE.com", "example.com", HostKind::domain},
      {"ex%41mple.com", "example.com", HostKind::domain},
      {"bücher.de", "xn--bcher-kva.de", HostKind::domain},
      {"BÜCHER.DE", "xn--bcher-kva.de", HostKind::domain},
      {"%C3%BC.de", "xn--tda.de", HostKind::domain},
      {"faß.de", "xn--fa-hia.de", HostKind::domain},
      {"a\u3002b", "a.b", HostKind::domain},
      {"-x.ß", "-x.xn--zca", HostKind::domain},
      {"a..b", "a..b", HostKind::domain},
      // An ASCII domain is only lowercased, even when a label is not valid Punycode.
      {"XN--A", "xn--a", HostKind::domain},
      // A last label that is not a number keeps the host a domain.
      {"1.2.3.4x", "1.2.3.4x", HostKind::domain},
      {"0x1g", "0x1g", HostKind::domain},
      {"1.2..", "1.2..", HostKind::domain},
      // IPv4: decimal, hex, octal, fewer than four parts, a trailing dot.
      {"192.168.0.1", "192.168.0.1", HostKind::ipv4},
      {"0xC0.0250.0.1", "192.168.0.1", HostKind::ipv4},
      {"3232235521", "192.168.0.1", HostKind::ipv4},
      {"0x7f.1", "127.0.0.1", HostKind::ipv4},
      {"127.0.1", "127.0.0.1", HostKind::ipv4},
      {"127.0.0.1.", "127.0.0.1", HostKind::ipv4},
      {"4294967295", "255.255.255.255", HostKind::ipv4},
      {"0x", "0.0.0.0", HostKind::ipv4},
      {"%31%32%37.1", "127.0.0.1", HostKind::ipv4},
      {"１２７.０.０.１", "127.0.0.1", HostKind::ipv4},
      // IPv6: lowercase hex, the first longest run of two or more zero pieces as "::".
      {"[::1]", "[::1]", HostKind::ipv6},
      {"[0:0:0:0:0:0:0:1]", "[::1]", HostKind::ipv6},
      {"[0::]", "[::]", HostKind::ipv6},
      {"[ABCD:0:0:EF::]", "[abcd:0:0:ef::]", HostKind::ipv6},
      {"[1:0:0:2:0:0:3:4]", "[1::2:0:0:3:4]", HostKind::ipv6},
      {"[1:0:2:3:4:5:6:7]", "[1:0:2:3:4:5:6:7]", HostKind::ipv6},
      {"[1:2:3:4:5:6:7::]", "[1:2:3:4:5:6:7:0]", HostKind::ipv6},
      {"[::ffff:192.168.0.1]", "[::ffff:c0a8:1]", HostKind::ipv6},
      {"[1:2:3:4:5:6:0.0.0.0]", "[1:2:3:4:5:6::]", HostKind::ipv6},
  };
  for (const Parsed& test : tests) expect_parsed(test, /*is_special=*/true);
}

TEST(AppendHost, RejectsSpecialHosts) {
  const Rejected tests[] = {
      {"1.2.3.256", ParseError::invalid_ipv4_address},
      {"256.0.0.1", ParseError::invalid_ipv4_address},
      {"1.16777216", ParseError::invalid_ipv4_address},
      {"4294967296", ParseError::invalid_ipv4_address},
      {"0x100000000", ParseError::invalid_ipv4_address},
      {"1.2.3.4.5", ParseError::invalid_ipv4_address},
      {"09", ParseError::invalid_ipv4_address},
      {"example.42", ParseError::invalid_ipv4_address},
      {"日本.0x", ParseError::invalid_ipv4_address},
      {"exa mple.com", ParseError::invalid_domain_character},
      {"a<b", ParseError::invalid_domain_character},
      {"a%b", ParseError::invalid_domain_character},
      {"a%2Fb", ParseError::invalid_domain_character},
      {"a\x7F"
       "b",
       ParseError::invalid_domain_character},
      {"ü%00", ParseError::invalid_domain_character},
      {"\xFF.de", ParseError::invalid_international_domain_name},
      {"%FF.de", ParseError::invalid_international_domain_name},
      {"xn--a.日本", ParseError::invalid_international_domain_name},
      {"\u200D.example", ParseError::invalid_international_domain_name},
      {"\uFDD0.de", ParseError::invalid_international_domain_name},
      {"\u00AD", ParseError::invalid_international_domain_name},
      {"[::1", ParseError::invalid_ipv6_address},
      {"[]", ParseError::invalid_ipv6_address},
      {"[:1]", ParseError::invalid_ipv6_address},
      {"[1:]", ParseError::invalid_ipv6_address},
      {"[1::2::3]", ParseError::invalid_ipv6_address},
      {"[1:2:3:4:5:6:7:8:9]", ParseError::invalid_ipv6_address},
      {"[1:2:3:4:5:6:7]", ParseError::invalid_ipv6_address},
      {"[12345::]", ParseError::invalid_ipv6_address},
      {"[g::]", ParseError::invalid_ipv6_address},
      {"[::1.2.3]", ParseError::invalid_ipv6_address},
      {"[::1.2.3.4.5]", ParseError::invalid_ipv6_address},
      {"[::01.2.3.4]", ParseError::invalid_ipv6_address},
      {"[::256.1.1.1]", ParseError::invalid_ipv6_address},
      {"[1:2:3:4:5:6:7:1.2.3.4]", ParseError::invalid_ipv6_address},
  };
  for (const Rejected& test : tests) expect_rejected(test, /*is_special=*/true);
}

TEST(AppendHost, ParsesOpaqueHosts) {
  const Parsed tests[] = {
      {"EXAMPLE%41", "EXAMPLE%41", HostKind::opaque},
      {"a%zz", "a%zz", HostKind::opaque},
      {"1.2.3.256", "1.2.3.256", HostKind::opaque},
      {"bücher", "b%C3%BCcher", HostKind::opaque},
      {"a\x01"
       "b\x7F",
       "a%01b%7F", HostKind::opaque},
      {"\xFF"
       "a",
       "%EF%BF%BD"
       "a",
       HostKind::opaque},
      {"[::1]", "[::1]", HostKind::ipv6},
  };
  for (const Parsed& test : tests) expect_parsed(test, /*is_special=*/false);
}

TEST(AppendHost, RejectsOpaqueHosts) {
  const Rejected tests[] = {
      {"a b", ParseError::invalid_host_character},
      {"a#b", ParseError::invalid_host_character},
      {"a<b", ParseError::invalid_host_character},
      {"a|b", ParseError::invalid_host_character},
      {std::string_view("a\0b", 3), ParseError::invalid_host_character},
      {"[::1", ParseError::invalid_ipv6_address},
  };
  for (const Rejected& test : tests) expect_rejected(test, /*is_special=*/false);
}

}  // namespace
}  // namespace vornake::url
