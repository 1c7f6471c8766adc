// How a web view's page loads, fails and loses its process, and when the network comes back,
// put to the shell's handlers.
#pragma once

#include <webkit2/webkit2.h>

#include "platform/web_view_handlers.h"

namespace vornake::platform::gtk {

// Connects the load, web process and network handlers of `handlers` to `web_view`.
void connect_load_events(WebKitWebView* web_view, const WebViewHandlers& handlers);

}  // namespace vornake::platform::gtk
