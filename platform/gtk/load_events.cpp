#include "platform/gtk/load_events.h"

#include <utility>

#include "platform/gtk/web_view_gtk.h"
#include "platform/gtk/web_view_state.h"

namespace vornake::platform::gtk {

namespace {

// What WebKitGTK 2.50 was seen to give: connection refused and network unreachable as
// G_IO_ERROR, an unknown host as G_RESOLVER_ERROR; a load replaced by a newer one as
// WEBKIT_NETWORK_ERROR_CANCELLED, a redirect the navigation handler cancelled as
// WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE.
LoadFailureKind failure_kind(const GError* error) {
  if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
      g_error_matches(error, WEBKIT_POLICY_ERROR,
                      WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
      g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
    return LoadFailureKind::cancelled;
  }
  if (error->domain == G_RESOLVER_ERROR) return LoadFailureKind::unreachable;
  if (error->domain == G_IO_ERROR) {
    switch (error->code) {
      case G_IO_ERROR_CONNECTION_REFUSED:
      case G_IO_ERROR_NETWORK_UNREACHABLE:
      case G_IO_ERROR_HOST_UNREACHABLE:
      case G_IO_ERROR_TIMED_OUT:
      case G_IO_ERROR_CONNECTION_CLOSED:
      case G_IO_ERROR_NOT_CONNECTED: return LoadFailureKind::unreachable;
      default: break;
    }
  }
  return LoadFailureKind::other;
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  WebViewState& state = connected_state(data);
  LoadRecord& load = state.load;
  if (event == WEBKIT_LOAD_STARTED) {
    load.failed = false;
    load.substitute = std::exchange(load.substitute_asked, false);
    // A new page: requests the old one left unanswered go with it.
    state.unanswered.release_all();
    return;
  }
  if (event != WEBKIT_LOAD_FINISHED || load.failed || load.substitute) return;
  if (state.handle != nullptr && state.handlers.load_finished) {
    state.handlers.load_finished(state.handle->url(), *state.handle);
  }
}

// WebKit shows its own error page unless a handler returns TRUE: it does so exactly when the
// shell showed a substitute page instead.
gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
  WebViewState& state = connected_state(data);
  state.load.failed = true;
  if (state.handle == nullptr || !state.handlers.load_failed) return FALSE;
  state.handlers.load_failed(
      {.url = uri != nullptr ? uri : "", .kind = failure_kind(error), .message = error->message},
      *state.handle);
  return state.load.substitute_asked ? TRUE : FALSE;
}

WebProcessEnd process_end(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED: break;
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT: return WebProcessEnd::exceeded_memory_limit;
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API: return WebProcessEnd::ended_by_shell;
  }
  return WebProcessEnd::crashed;
}

void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                               gpointer data) {
  const WebViewState& state = connected_state(data);
  if (state.handle == nullptr || !state.handlers.web_process_ended) return;
  state.handlers.web_process_ended(process_end(reason), *state.handle);
}

// The monitor tells of every change of the system's routes.
void on_network_changed(GNetworkMonitor*, gboolean available, gpointer web_view) {
  WebViewState* state = state_of(WEBKIT_WEB_VIEW(web_view));
  if (state == nullptr || !state->load.network.came_back(available != FALSE)) return;
  if (state->handle != nullptr && state->handlers.network_available) {
    state->handlers.network_available(*state->handle);
  }
}

}  // namespace

void connect_load_events(WebKitWebView* web_view, WebViewState& state) {
  GNetworkMonitor* monitor = g_network_monitor_get_default();
  state.load.network =
      NetworkReachability(g_network_monitor_get_network_available(monitor) != FALSE);
  g_signal_connect(web_view, "load-changed", G_CALLBACK(on_load_changed), &state);
  g_signal_connect(web_view, "load-failed", G_CALLBACK(on_load_failed), &state);
  g_signal_connect(web_view, "web-process-terminated", G_CALLBACK(on_web_process_terminated),
                   &state);
  // The monitor lives as long as the process; the connection goes with the web view.
  g_signal_connect_object(monitor, "network-changed", G_CALLBACK(on_network_changed), web_view,
                          GConnectFlags{});
}

void load_substitute_page(WebKitWebView* web_view, LoadRecord& load, const std::string& html,
                          const std::string& url) {
  load.substitute_asked = true;
  webkit_web_view_load_alternate_html(web_view, html.c_str(), url.c_str(), nullptr);
}

}  // namespace vornake::platform::gtk
