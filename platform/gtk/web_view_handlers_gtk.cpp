#include "platform/gtk/web_view_handlers_gtk.h"

#include <string>

#include "platform/gtk/drops.h"
#include "platform/gtk/file_chooser.h"
#include "platform/gtk/load_events.h"
#include "platform/gtk/mouse_buttons_gtk.h"
#include "platform/gtk/spell_checking.h"
#include "platform/gtk/web_view_state.h"
#include "platform/navigation_rules.h"

namespace vornake::platform::gtk {

namespace {

std::string request_uri(WebKitNavigationAction* action) {
  const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  return uri == nullptr ? std::string() : std::string(uri);
}

const WebViewHandlers& handlers_of(gpointer data) { return connected_state(data).handlers; }

// WebKit's default makes a response it cannot display a download.
gboolean decide_response(const WebViewHandlers& handlers, WebKitResponsePolicyDecision* decision) {
  if (!handlers.response) return FALSE;
  WebKitURIResponse* response = webkit_response_policy_decision_get_response(decision);
  const gchar* uri = webkit_uri_response_get_uri(response);
  const gchar* mime_type = webkit_uri_response_get_mime_type(response);
  const bool can_show = webkit_response_policy_decision_is_mime_type_supported(decision) != FALSE;
  const ResponseDecision answer = handlers.response({
      .url = uri != nullptr ? uri : "",
      .mime_type = mime_type != nullptr ? mime_type : "",
      .can_show = can_show,
  });
  if (answer == ResponseDecision::download) {
    webkit_policy_decision_download(WEBKIT_POLICY_DECISION(decision));
  } else if (can_show) {
    webkit_policy_decision_use(WEBKIT_POLICY_DECISION(decision));
  } else {
    // Content WebKit cannot show fails to load, and the page stays (quirks.h).
    webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
  }
  return TRUE;
}

void ask_new_window(const WebViewHandlers& handlers, WebKitNavigationAction* action) {
  if (handlers.new_window) {
    handlers.new_window({
        .url = request_uri(action),
        .user_initiated = webkit_navigation_action_is_user_gesture(action) != FALSE,
    });
  }
}

// Navigation actions come for the page and for each of its frames, every load of a frame
// included; WebKitGTK does not say which frame. A link or a form aimed at a new window comes
// as a new-window action; once that is ignored, `create` does not follow for it.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer data) {
  const WebViewHandlers& handlers = handlers_of(data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    return decide_response(handlers, WEBKIT_RESPONSE_POLICY_DECISION(decision));
  }
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    ask_new_window(handlers, action);
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  // WebKitGTK does not mark an action as a download (quirks.h): such an action arrives as an
  // ordinary navigation and is cancelled where its download starts.
  const NavigationRequest request{
      .url = request_uri(action),
      .redirect = webkit_navigation_action_is_redirect(action) != FALSE,
      .user_initiated = webkit_navigation_action_is_user_gesture(action) != FALSE,
  };
  if (decide_navigation(handlers, request) == NavigationDecision::allow) {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
  return TRUE;
}

// window.open asks for a web view here, with no new-window action before it. Without one the
// page's request gets no window.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
  ask_new_window(handlers_of(data), action);
  return nullptr;
}

gboolean on_permission_request(WebKitWebView*, WebKitPermissionRequest* request, gpointer data) {
  const WebViewHandlers& handlers = handlers_of(data);
  PermissionDecision decision;
  if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
    if (!handlers.media_capture) return FALSE;
    auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
    decision = handlers.media_capture({
        .audio = webkit_user_media_permission_is_for_audio_device(media) != FALSE,
        .video = webkit_user_media_permission_is_for_video_device(media) != FALSE,
    });
  } else {
    if (!handlers.other_permission) return FALSE;
    decision = handlers.other_permission({.kind = G_OBJECT_TYPE_NAME(request)});
  }
  if (decision == PermissionDecision::grant) {
    webkit_permission_request_allow(request);
  } else {
    webkit_permission_request_deny(request);
  }
  return TRUE;
}

ScriptDialogKind dialog_kind(WebKitScriptDialogType type) {
  switch (type) {
    case WEBKIT_SCRIPT_DIALOG_CONFIRM: return ScriptDialogKind::confirm;
    case WEBKIT_SCRIPT_DIALOG_PROMPT: return ScriptDialogKind::prompt;
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM: return ScriptDialogKind::before_unload;
    case WEBKIT_SCRIPT_DIALOG_ALERT: break;
  }
  return ScriptDialogKind::alert;
}

gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
  const WebViewHandlers& handlers = handlers_of(data);
  if (!handlers.script_dialog) return FALSE;
  const ScriptDialogKind kind = dialog_kind(webkit_script_dialog_get_dialog_type(dialog));
  const gchar* message = webkit_script_dialog_get_message(dialog);
  const gchar* default_text = kind == ScriptDialogKind::prompt
                                  ? webkit_script_dialog_prompt_get_default_text(dialog)
                                  : nullptr;
  const ScriptDialogAnswer answer = handlers.script_dialog({
      .kind = kind,
      .message = message != nullptr ? message : "",
      .default_text = default_text != nullptr ? default_text : "",
  });
  if (kind == ScriptDialogKind::confirm || kind == ScriptDialogKind::before_unload) {
    webkit_script_dialog_confirm_set_confirmed(dialog, answer.confirmed);
  } else if (kind == ScriptDialogKind::prompt && answer.text) {
    webkit_script_dialog_prompt_set_text(dialog, answer.text->c_str());
  }
  return TRUE;
}

}  // namespace

void install_handlers(WebKitWebView* web_view, WebViewState& state) {
  g_signal_connect(web_view, "decide-policy", G_CALLBACK(on_decide_policy), &state);
  g_signal_connect(web_view, "create", G_CALLBACK(on_create), &state);
  g_signal_connect(web_view, "permission-request", G_CALLBACK(on_permission_request), &state);
  g_signal_connect(web_view, "script-dialog", G_CALLBACK(on_script_dialog), &state);
  connect_mouse_buttons(web_view, state);
  connect_file_chooser(web_view, state);
  connect_drop_handler(web_view, state);
  connect_load_events(web_view, state);
  load_spelling_on_first_key(web_view);
}

}  // namespace vornake::platform::gtk
