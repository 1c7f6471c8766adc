// The application's custom URI schemes, answered through the shell's handlers.
#pragma once

#include <webkit2/webkit2.h>

#include <vector>

#include "platform/custom_scheme.h"

namespace vornake::platform::gtk {

// Registers every scheme with `context` (before any web view exists, as WebKit needs) and
// marks the CORS-enabled ones so. The handlers live as long as the context.
void register_schemes(WebKitWebContext* context, std::vector<CustomScheme> schemes);

// Releases the requests that the page's handlers left unanswered: call when `web_view`'s
// page goes away.
void release_unanswered_requests(WebKitWebView* web_view);

}  // namespace vornake::platform::gtk
