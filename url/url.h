// A URL parsed by the rules of the WHATWG URL Standard (https://url.spec.whatwg.org/).
//
// A `Url` keeps its serialisation (`href`) in one string and remembers where each
// component starts and ends, so that parsing allocates once when it can and every getter
// is a view into that string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace vornake::url {

// Why a parse failed. Each value names one failure of the basic URL parser or of the host
// parser; `describe` gives the short text shown to people.
enum class ParseError : std::uint8_t {
  relative_url_without_base,
  empty_host,
  invalid_port,
  invalid_ipv4_address,
  invalid_ipv6_address,
  invalid_domain_character,
  invalid_host_character,
  invalid_international_domain_name,
};

std::string_view describe(ParseError error);

// What kind of host a URL has. `none` is the Standard's null host; `empty` is the empty
// host of, for instance, "file:///".
enum class HostKind : std::uint8_t { none, empty, domain, ipv4, ipv6, opaque };

class Url {
 public:
  // Runs the basic URL parser on `input` (UTF-8; ill-formed sequences count as U+FFFD)
  // against an optional base URL.
  static std::expected<Url, ParseError> parse(std::string_view input, const Url* base = nullptr);

  // The serialisation, and the getters of the Standard's URL class.
  std::string_view href() const { return href_; }
  std::string origin() const;
  std::string_view protocol() const;  // scheme followed by ":"
  std::string_view scheme() const;    // without the ":"
  std::string_view username() const;
  std::string_view password() const;
  std::string_view host() const;  // hostname, then ":" and the port when there is one
  std::string_view hostname() const;
  std::string_view port() const;
  std::string_view pathname() const;
  std::string_view search() const;  // "?" and the query; empty when the query is null or empty
  std::string_view hash() const;    // "#" and the fragment; empty when it is null or empty

  HostKind host_kind() const { return host_kind_; }
  bool has_host() const { return host_kind_ != HostKind::none; }
  bool has_opaque_path() const { return has_opaque_path_; }
  bool is_special() const;

  // The pathname setter: replaces the path, keeping query and fragment. Does nothing to a
  // URL with an opaque path, as the Standard's setter does.
  void set_pathname(std::string_view pathname);

  friend bool operator==(const Url& a, const Url& b) { return a.href_ == b.href_; }

 private:
  friend class Parser;
  static constexpr std::size_t npos = std::string::npos;

  Url() = default;

  // href_ = scheme ":" ["//" [username [":" password] "@"] hostname [":" port]] path
  //         ["?" query] ["#" fragment]
  // Each offset below is an index into href_. A component that is absent has its begin
  // equal to its end (or npos for query and fragment, whose absence differs from empty).
  std::string href_;
  std::size_t scheme_end_ = 0;  // the ":" after the scheme
  std::size_t username_begin_ = 0;
  std::size_t username_end_ = 0;
  std::size_t password_begin_ = 0;
  std::size_t password_end_ = 0;
  std::size_t host_begin_ = 0;
  std::size_t host_end_ = 0;
  std::size_t pathname_begin_ = 0;   // after the port; after "/." when that prefix is present
  std::size_t search_begin_ = npos;  // the "?", or npos when the query is null
  std::size_t hash_begin_ = npos;    // the "#", or npos when the fragment is null
  HostKind host_kind_ = HostKind::none;
  bool has_opaque_path_ = false;
};

}  // namespace vornake::url
