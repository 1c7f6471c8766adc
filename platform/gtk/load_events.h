// How a web view's page loads, fails and loses its process, and when the network comes back,
// put to the shell's handlers; and the substitute pages the shell shows in a page's place.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "platform/web_view_handlers.h"

namespace vornake::platform::gtk {

// Connects the load, web process and network handlers of `handlers` to `web_view`.
void connect_load_events(WebKitWebView* web_view, const WebViewHandlers& handlers);

// Shows `html` in place of the page at `url`. Its load is not reported as a finished page,
// and shown from the load-failed handler it replaces WebKit's own error page.
void load_substitute_page(WebKitWebView* web_view, const std::string& html, const std::string& url);

}  // namespace vornake::platform::gtk
