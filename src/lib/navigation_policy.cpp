#include "src/lib/navigation_policy.h"

#include <array>

#include "url/ascii.h"

namespace vornake {

namespace {

constexpr std::array<std::string_view, 5> local_schemes{"javascript", "about", "blob", "data",
                                                        "file"};

}  // namespace

bool is_external(const url::Url& url, std::string_view app_host) {
  const std::string_view scheme = url.scheme();
  if (std::ranges::find(local_schemes, scheme) != local_schemes.end()) return false;
  if (scheme != "https" && scheme != "http") return true;
  return !url.has_host() || !url::ascii_equal_ignoring_case(url.hostname(), app_host);
}

bool NavigationHandler::operator()(const url::Url& url) const {
  if (!is_external(url, app_host_)) return true;
  browser_.open(url);
  return false;
}

}  // namespace vornake
