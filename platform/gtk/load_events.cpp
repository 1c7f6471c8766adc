#include "platform/gtk/load_events.h"

namespace vornake::platform::gtk {

void connect_load_events(WebKitWebView*, const WebViewHandlers&) {}

}  // namespace vornake::platform::gtk
