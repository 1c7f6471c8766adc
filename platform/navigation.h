// What the window shell does around the web view's navigation and new-window handlers: it
// parses each request URL with the shell's own URL parser, so that every platform reads it
// the same way, and asks the handler only about URLs that parse.
#pragma once

#include <functional>
#include <string_view>

#include "url/url.h"

namespace vornake::platform {

struct NavigationHandlers {
  // Asked before every navigation of the page or of a frame in it: true allows, false
  // cancels.
  std::function<bool(const url::Url&)> navigation;
  // Told of every request for a new window. The window shell never creates one: the request
  // is denied once the handler returns.
  std::function<void(const url::Url&)> new_window;
};

// Whether a navigation to `url_text` may proceed. A URL that does not parse is allowed
// without asking the handler.
bool allow_navigation(const NavigationHandlers& handlers, std::string_view url_text);

// Tells the new-window handler of a request for `url_text`; a URL that does not parse is
// denied without telling it. Either way no window is created.
void deny_new_window(const NavigationHandlers& handlers, std::string_view url_text);

}  // namespace vornake::platform
