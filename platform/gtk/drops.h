// Drags over a web view, put to the shell's drop handler before WebKit sees them.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>

#include "platform/web_view_handlers.h"

namespace vornake::platform::gtk {

using DropHandler = std::function<DropDecision(const DropEvent&)>;

// Connects `handler` (it lives as long as the web view) ahead of WebKit's own drag handling.
void connect_drop_handler(WebKitWebView* web_view, DropHandler handler);

}  // namespace vornake::platform::gtk
