#include "url/url.h"

#include "url/scheme.h"

namespace vornake::url {

std::string_view describe(ParseError error) {
  switch (error) {
    case ParseError::relative_url_without_base: return "relative URL without a base";
    case ParseError::empty_host: return "empty host";
    case ParseError::invalid_port: return "invalid port number";
    case ParseError::invalid_ipv4_address: return "invalid IPv4 address";
    case ParseError::invalid_ipv6_address: return "invalid IPv6 address";
    case ParseError::invalid_domain_character: return "invalid domain character";
    case ParseError::invalid_host_character: return "invalid host character";
    case ParseError::invalid_international_domain_name: return "invalid international domain name";
  }
  return "invalid URL";
}

namespace {

// The origin of a URL whose scheme has a tuple origin; "null" stands for every opaque one.
bool has_tuple_origin(std::string_view scheme) {
  return scheme == "ftp" || scheme == "http" || scheme == "https" || scheme == "ws" ||
         scheme == "wss";
}

}  // namespace

std::string Url::origin() const {
  const std::string_view own_scheme = scheme();
  if (own_scheme == "blob") {
    // A blob URL carries the origin of the http(s) URL that its path spells.
    auto inner = Url::parse(pathname());
    if (inner && (inner->scheme() == "http" || inner->scheme() == "https")) return inner->origin();
    return "null";
  }
  if (!has_tuple_origin(own_scheme)) return "null";
  std::string result(own_scheme);
  result += "://";
  result += host();
  return result;
}

std::string_view Url::protocol() const {
  return std::string_view(href_).substr(0, scheme_end_ + 1);
}

std::string_view Url::scheme() const { return std::string_view(href_).substr(0, scheme_end_); }

std::string_view Url::username() const {
  return std::string_view(href_).substr(username_begin_, username_end_ - username_begin_);
}

std::string_view Url::password() const {
  return std::string_view(href_).substr(password_begin_, password_end_ - password_begin_);
}

std::string_view Url::host() const {
  if (!has_host()) return {};
  return std::string_view(href_).substr(host_begin_, pathname_begin_ - host_begin_);
}

std::string_view Url::hostname() const {
  return std::string_view(href_).substr(host_begin_, host_end_ - host_begin_);
}

std::string_view Url::port() const {
  if (!has_host() || host_end_ == pathname_begin_) return {};
  return std::string_view(href_).substr(host_end_ + 1, pathname_begin_ - host_end_ - 1);
}

std::string_view Url::pathname() const {
  const std::size_t end = search_begin_ != npos ? search_begin_
                          : hash_begin_ != npos ? hash_begin_
                                                : href_.size();
  return std::string_view(href_).substr(pathname_begin_, end - pathname_begin_);
}

std::string_view Url::search() const {
  if (search_begin_ == npos) return {};
  const std::size_t end = hash_begin_ != npos ? hash_begin_ : href_.size();
  if (end - search_begin_ == 1) return {};
  return std::string_view(href_).substr(search_begin_, end - search_begin_);
}

std::string_view Url::hash() const {
  if (hash_begin_ == npos || href_.size() - hash_begin_ == 1) return {};
  return std::string_view(href_).substr(hash_begin_);
}

bool Url::is_special() const { return is_special_scheme(scheme()); }

}  // namespace vornake::url
