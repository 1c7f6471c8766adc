// The getters of the URL class by name, named and ordered as in the web-platform-tests URL
// data, so that a URL can be compared with or written as such a record field by field.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "url/url.h"

namespace vornake::url {

struct Field {
  std::string_view name;
  std::string (*get)(const Url& url);
};

constexpr std::array<Field, 11> fields() {
  return {{
      {"href", [](const Url& url) { return std::string(url.href()); }},
      {"origin", [](const Url& url) { return url.origin(); }},
      {"protocol", [](const Url& url) { return std::string(url.protocol()); }},
      {"username", [](const Url& url) { return std::string(url.username()); }},
      {"password", [](const Url& url) { return std::string(url.password()); }},
      {"host", [](const Url& url) { return std::string(url.host()); }},
      {"hostname", [](const Url& url) { return std::string(url.hostname()); }},
      {"port", [](const Url& url) { return std::string(url.port()); }},
      {"pathname", [](const Url& url) { return std::string(url.pathname()); }},
      {"search", [](const Url& url) { return std::string(url.search()); }},
      {"hash", [](const Url& url) { return std::string(url.hash()); }},
  }};
}

}  // namespace vornake::url
