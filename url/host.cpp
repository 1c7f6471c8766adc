#include "url/host.h"

#include <algorithm>

#include "url/ascii.h"
#include "url/byte_table.h"
#include "url/idna.h"
#include "url/ipv4.h"
#include "url/ipv6.h"
#include "url/percent_encoding.h"
#include "url/utf8.h"

namespace vornake::url {

namespace {

constexpr ByteSet forbidden_host_code_points(std::string_view("\0\t\n\r #/:<>?@[\\]^|", 17));
constexpr ByteSet forbidden_domain_code_points =
    forbidden_host_code_points.with("%\x7F").with_range(0x00, 0x1F);

// The bytes that keep a domain from being its own serialisation: upper case letters, forbidden
// domain code points, and the bytes of non-ASCII code points.
constexpr ByteSet bytes_to_look_at_in_a_domain =
    forbidden_domain_code_points.with_range('A', 'Z').with_range(0x80, 0xFF);

bool is_ascii(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The URL Standard's domain parser with beStrict false. An ASCII domain is only lowercased,
// whatever UTS #46 would say of its "xn--" labels, as browsers do; any other domain goes
// through UTS #46 ToASCII. The result must then be non-empty and free of forbidden domain
// code points.
std::expected<void, ParseError> append_ascii_domain(std::string& out, std::string_view domain) {
  // Most domains come in lowercase ASCII.
  if (!domain.empty() && !bytes_to_look_at_in_a_domain.contains_any_of(domain)) {
    out.append(domain);
    return {};
  }
  const std::size_t begin = out.size();
  if (is_ascii(domain)) {
    out.append(domain);
    std::ranges::transform(out.begin() + static_cast<std::ptrdiff_t>(begin), out.end(),
                           out.begin() + static_cast<std::ptrdiff_t>(begin), ascii_lowercase);
  } else {
    // Ill-formed UTF-8 would decode to U+FFFD, which UTS #46 disallows.
    if (!utf8::is_valid(domain))
      return std::unexpected(ParseError::invalid_international_domain_name);
    if (auto converted = append_uts46_to_ascii(out, domain); !converted) return converted;
  }

  const std::string_view result = std::string_view(out).substr(begin);
  if (result.empty()) return std::unexpected(ParseError::invalid_international_domain_name);
  if (forbidden_domain_code_points.contains_any_of(result)) {
    out.resize(begin);
    return std::unexpected(ParseError::invalid_domain_character);
  }
  return {};
}

// A special URL's host: a domain, or an IPv4 address when the domain ends in a number.
std::expected<HostKind, ParseError> append_domain_or_ipv4(std::string& out,
                                                          std::string_view input) {
  // Percent-decoding allocates, so only input that has a "%" pays for it.
  std::string decoded;
  std::string_view domain = input;
  if (input.contains('%')) {
    decoded = percent_decode(input);
    domain = decoded;
  }

  const std::size_t begin = out.size();
  if (auto appended = append_ascii_domain(out, domain); !appended) {
    return std::unexpected(appended.error());
  }
  const std::string_view ascii_domain = std::string_view(out).substr(begin);
  if (!ends_in_a_number(ascii_domain)) return HostKind::domain;

  const auto address = parse_ipv4(ascii_domain);
  out.resize(begin);
  if (!address) return std::unexpected(address.error());
  append_ipv4(out, *address);
  return HostKind::ipv4;
}

// A non-special URL's host: kept as written, with C0 controls and non-ASCII percent-encoded.
std::expected<HostKind, ParseError> append_opaque_host(std::string& out, std::string_view input) {
  if (forbidden_host_code_points.contains_any_of(input)) {
    return std::unexpected(ParseError::invalid_host_character);
  }
  append_percent_encoded(out, input, c0_control_set);
  return HostKind::opaque;
}

}  // namespace

std::expected<HostKind, ParseError> append_host(std::string& out, std::string_view input,
                                                bool is_special) {
  if (input.starts_with('[')) {
    if (!input.ends_with(']')) {
      return std::unexpected(ParseError::invalid_ipv6_address);
    }
    const auto address = parse_ipv6(input.substr(1, input.size() - 2));
    if (!address) return std::unexpected(address.error());
    out.push_back('[');
    append_ipv6(out, *address);
    out.push_back(']');
    return HostKind::ipv6;
  }
  if (!is_special) return append_opaque_host(out, input);
  return append_domain_or_ipv4(out, input);
}

}  // namespace vornake::url
