// Puts a web view's navigations and requests for new windows to the shell's handlers.
#pragma once

#include <webkit2/webkit2.h>

#include "platform/navigation.h"

namespace vornake::platform::gtk {

// Connects `handlers` (copied; they live as long as the web view) to every navigation of
// `web_view` and its frames and to every request for a new window. No new window is ever
// created. Call before the first load, so that it passes the handlers too.
void install_navigation_handlers(WebKitWebView* web_view, const NavigationHandlers& handlers);

}  // namespace vornake::platform::gtk
