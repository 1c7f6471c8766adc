#include "platform/gtk/load_events.h"

#include <utility>

#include "platform/gtk/owned_data.h"
#include "platform/gtk/web_view.h"

namespace vornake::platform::gtk {

namespace {

constexpr const char* record_key = "vornake-load-record";

// The handlers, and what the signals so far tell of the main frame's load: WebKitGTK emits
// load-changed FINISHED for a failed load too, and reports a substitute page's load like any
// other (quirks.h).
struct LoadRecord {
  WebViewHandlers handlers;
  // The current load failed.
  bool failed = false;
  // A substitute page was asked for and its load has not started yet.
  bool substitute_asked = false;
  // The current load is a substitute page's.
  bool substitute = false;
  bool network_available = true;
};

LoadRecord* record_of(WebKitWebView* web_view) {
  return static_cast<LoadRecord*>(g_object_get_data(G_OBJECT(web_view), record_key));
}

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

void on_load_changed(WebKitWebView* web_view, WebKitLoadEvent event, gpointer data) {
  auto& record = *static_cast<LoadRecord*>(data);
  if (event == WEBKIT_LOAD_STARTED) {
    record.failed = false;
    record.substitute = std::exchange(record.substitute_asked, false);
    return;
  }
  if (event != WEBKIT_LOAD_FINISHED || record.failed || record.substitute) return;
  WebView* handle = handle_of(web_view);
  if (handle != nullptr && record.handlers.load_finished) {
    record.handlers.load_finished(handle->url(), *handle);
  }
}

// WebKit shows its own error page unless a handler returns TRUE: it does so exactly when the
// shell showed a substitute page instead.
gboolean on_load_failed(WebKitWebView* web_view, WebKitLoadEvent, gchar* uri, GError* error,
                        gpointer data) {
  auto& record = *static_cast<LoadRecord*>(data);
  record.failed = true;
  WebView* handle = handle_of(web_view);
  if (handle == nullptr || !record.handlers.load_failed) return FALSE;
  record.handlers.load_failed(
      {.url = uri != nullptr ? uri : "", .kind = failure_kind(error), .message = error->message},
      *handle);
  return record.substitute_asked ? TRUE : FALSE;
}

void on_web_process_terminated(WebKitWebView* web_view, WebKitWebProcessTerminationReason reason,
                               gpointer data) {
  const auto& record = *static_cast<const LoadRecord*>(data);
  WebView* handle = handle_of(web_view);
  if (handle == nullptr || !record.handlers.web_process_ended) return;
  WebProcessEnd end = WebProcessEnd::crashed;
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED: end = WebProcessEnd::crashed; break;
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      end = WebProcessEnd::exceeded_memory_limit;
      break;
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API: end = WebProcessEnd::ended_by_shell; break;
  }
  record.handlers.web_process_ended(end, *handle);
}

// The monitor tells of every change of the system's routes; only a change from unavailable
// to available is the network coming back.
void on_network_changed(GNetworkMonitor*, gboolean available, gpointer web_view) {
  LoadRecord* record = record_of(WEBKIT_WEB_VIEW(web_view));
  const bool was_available = std::exchange(record->network_available, available != FALSE);
  if (was_available || !record->network_available) return;
  WebView* handle = handle_of(WEBKIT_WEB_VIEW(web_view));
  if (handle != nullptr && record->handlers.network_available) {
    record->handlers.network_available(*handle);
  }
}

}  // namespace

void connect_load_events(WebKitWebView* web_view, const WebViewHandlers& handlers) {
  // Object data outlives the signal handlers, as the web view's handlers do.
  GNetworkMonitor* monitor = g_network_monitor_get_default();
  auto* record = new LoadRecord{
      .handlers = handlers,
      .network_available = g_network_monitor_get_network_available(monitor) != FALSE,
  };
  g_object_set_data_full(G_OBJECT(web_view), record_key, record, delete_owned<LoadRecord>);
  g_signal_connect(web_view, "load-changed", G_CALLBACK(on_load_changed), record);
  g_signal_connect(web_view, "load-failed", G_CALLBACK(on_load_failed), record);
  g_signal_connect(web_view, "web-process-terminated", G_CALLBACK(on_web_process_terminated),
                   record);
  // The monitor lives as long as the process; the connection goes with the web view.
  g_signal_connect_object(monitor, "network-changed", G_CALLBACK(on_network_changed), web_view,
                          GConnectFlags{});
}

void load_substitute_page(WebKitWebView* web_view, const std::string& html,
                          const std::string& url) {
  if (LoadRecord* record = record_of(web_view)) record->substitute_asked = true;
  webkit_web_view_load_alternate_html(web_view, html.c_str(), url.c_str(), nullptr);
}

}  // namespace vornake::platform::gtk
