// A web view with the shell's settings, opening its page.
#pragma once

#include <webkit2/webkit2.h>

#include <expected>

#include "platform/application.h"
#include "platform/gtk/gobject_ptr.h"

namespace vornake::platform::gtk {

// A web view in `context` that puts its navigations to `settings.handlers` and has started
// loading `settings.url`.
std::expected<GObjectPtr<WebKitWebView>, Error> make_web_view(WebKitWebContext* context,
                                                              const WebViewSettings& settings);

}  // namespace vornake::platform::gtk
