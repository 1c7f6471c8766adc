#include "platform/gtk/navigation.h"

#include <string_view>

namespace vornake::platform::gtk {

namespace {

std::string_view request_uri(WebKitNavigationAction* action) {
  const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  return uri == nullptr ? std::string_view() : std::string_view(uri);
}

const NavigationHandlers& handlers_of(gpointer data) {
  return *static_cast<const NavigationHandlers*>(data);
}

// Navigation actions come for the page and for each of its frames, every load of a frame
// included. A link or a form aimed at a new window comes as a new-window action; once that is
// ignored, `create` does not follow for it. Responses keep WebKit's default.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer handlers) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  const std::string_view uri = request_uri(webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision)));
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    deny_new_window(handlers_of(handlers), uri);
    webkit_policy_decision_ignore(decision);
  } else if (allow_navigation(handlers_of(handlers), uri)) {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
  return TRUE;
}

// window.open asks for a web view here, with no new-window action before it. Without one the
// page's request gets no window.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer handlers) {
  deny_new_window(handlers_of(handlers), request_uri(action));
  return nullptr;
}

void delete_handlers(gpointer handlers) { delete static_cast<NavigationHandlers*>(handlers); }

}  // namespace

void install_navigation_handlers(WebKitWebView* web_view, const NavigationHandlers& handlers) {
  // Object data outlives the signal handlers: GObject disconnects them when the web view is
  // disposed, and frees its data only when it is finalized.
  auto* owned = new NavigationHandlers(handlers);
  g_object_set_data_full(G_OBJECT(web_view), "vornake-navigation-handlers", owned, delete_handlers);
  g_signal_connect(web_view, "decide-policy", G_CALLBACK(on_decide_policy), owned);
  g_signal_connect(web_view, "create", G_CALLBACK(on_create), owned);
}

}  // namespace vornake::platform::gtk
