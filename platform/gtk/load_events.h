// How a web view's page loads, fails and loses its process, and when the network comes back,
// put to the shell's handlers; and the substitute pages the shell shows in a page's place.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "platform/network_reachability.h"

namespace vornake::platform::gtk {

struct WebViewState;

// What the signals so far tell of the main frame's load: WebKitGTK emits load-changed
// FINISHED for a failed load too, and reports a substitute page's load like any other
// (quirks.h). And whether the network was last seen available.
struct LoadRecord {
  // The current load failed.
  bool failed = false;
  // A substitute page was asked for and its load has not started yet.
  bool substitute_asked = false;
  // The current load is a substitute page's.
  bool substitute = false;
  NetworkReachability network{true};
};

// Connects the load, web process and network handlers of `state` to `web_view`. A new page
// also releases the requests the old one left unanswered.
void connect_load_events(WebKitWebView* web_view, WebViewState& state);

// Shows `html` in place of the page at `url`. Its load is not reported as a finished page,
// and shown from the load-failed handler it replaces WebKit's own error page.
void load_substitute_page(WebKitWebView* web_view, LoadRecord& load, const std::string& html,
                          const std::string& url);

}  // namespace vornake::platform::gtk
