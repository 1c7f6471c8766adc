#include "platform/gtk/web_view_handlers.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <string>

#include "platform/gtk/drops.h"
#include "platform/gtk/file_chooser.h"
#include "platform/gtk/load_events.h"
#include "platform/gtk/owned_data.h"
#include "platform/gtk/web_view.h"

namespace vornake::platform::gtk {

namespace {

std::string request_uri(WebKitNavigationAction* action) {
  const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  return uri == nullptr ? std::string() : std::string(uri);
}

const WebViewHandlers& handlers_of(gpointer data) {
  return *static_cast<const WebViewHandlers*>(data);
}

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
  const NavigationRequest request{
      .url = request_uri(action),
      .redirect = webkit_navigation_action_is_redirect(action) != FALSE,
      .user_initiated = webkit_navigation_action_is_user_gesture(action) != FALSE,
  };
  if (!handlers.navigation || handlers.navigation(request) == NavigationDecision::allow) {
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
  const gchar* default_text = kind == ScriptDialogKind::prompt
                                  ? webkit_script_dialog_prompt_get_default_text(dialog)
                                  : nullptr;
  const ScriptDialogAnswer answer = handlers.script_dialog({
      .kind = kind,
      .message = webkit_script_dialog_get_message(dialog),
      .default_text = default_text != nullptr ? default_text : "",
  });
  if (kind == ScriptDialogKind::confirm || kind == ScriptDialogKind::before_unload) {
    webkit_script_dialog_confirm_set_confirmed(dialog, answer.confirmed);
  } else if (kind == ScriptDialogKind::prompt && answer.text) {
    webkit_script_dialog_prompt_set_text(dialog, answer.text->c_str());
  }
  return TRUE;
}

// X11 numbers the mouse's back and forward buttons 8 and 9.
constexpr guint back_button = 8;
constexpr guint forward_button = 9;

// The mouse buttons held once the event has happened, numbered as the DOM's `buttons` and
// macOS's pressed-buttons mask number them: 1 primary, 2 secondary, 4 middle, 8 back, 16
// forward. GDK's state holds the buttons held before the event, and never the back or forward
// button, so a press adds its own button and a release has none of them: a "mousedown" carries
// its button and a "mouseup" no longer does. Whether the other of the two is held, GDK does
// not tell.
unsigned held_buttons(const GdkEventButton& event) {
  unsigned mask = 0;
  if ((event.state & GDK_BUTTON1_MASK) != 0) mask |= 1;
  if ((event.state & GDK_BUTTON3_MASK) != 0) mask |= 2;
  if ((event.state & GDK_BUTTON2_MASK) != 0) mask |= 4;
  if (event.type != GDK_BUTTON_RELEASE) mask |= event.button == back_button ? 8 : 16;
  return mask;
}

// Super (or a Meta key of its own) stands in for Command. X reports such keys as one of its
// Mod2..Mod5 bits, and only GDK's keymap says which: it adds its virtual Super and Meta bits.
// GDK does not give Alt's Mod1 the Meta bit, even where the keymap puts Meta_L there.
KeyModifiers modifiers_of(GtkWidget* widget, guint state) {
  auto modifiers = static_cast<GdkModifierType>(state);
  gdk_keymap_add_virtual_modifiers(gdk_keymap_get_for_display(gtk_widget_get_display(widget)),
                                   &modifiers);
  return {
      .control = (modifiers & GDK_CONTROL_MASK) != 0,
      .meta = (modifiers & (GDK_SUPER_MASK | GDK_META_MASK)) != 0,
      .shift = (modifiers & GDK_SHIFT_MASK) != 0,
      .alt = (modifiers & GDK_MOD1_MASK) != 0,
  };
}

constexpr const char* click_count_key = "vornake-extra-button-clicks";

// GDK counts quick presses of a button with an extra event, after the press, that says 2 or 3;
// a release carries no count, so it is given the count of the press it ends.
int click_count(GtkWidget* widget, const GdkEventButton& event) {
  if (event.type == GDK_BUTTON_RELEASE) {
    return std::max(1, GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), click_count_key)));
  }
  const int count = event.type == GDK_2BUTTON_PRESS ? 2 : event.type == GDK_3BUTTON_PRESS ? 3 : 1;
  g_object_set_data(G_OBJECT(widget), click_count_key, GINT_TO_POINTER(count));
  return count;
}

// Whether a press is the second or third of a series, which GDK is about to count again.
bool counted_next(const GdkEventButton& event) {
  if (event.type != GDK_BUTTON_PRESS) return false;
  GdkEvent* next = gdk_event_peek();
  if (next == nullptr) return false;
  const bool counted = (next->type == GDK_2BUTTON_PRESS || next->type == GDK_3BUTTON_PRESS) &&
                       next->button.button == event.button;
  gdk_event_free(next);
  return counted;
}

gboolean on_button(GtkWidget* widget, GdkEventButton* event, gpointer data) {
  const WebViewHandlers& handlers = handlers_of(data);
  if (!handlers.mouse_button || (event->button != back_button && event->button != forward_button)) {
    return FALSE;
  }
  WebView* handle = handle_of(WEBKIT_WEB_VIEW(widget));
  if (handle == nullptr) return FALSE;
  // One press, one event: the counted press that follows stands for this one.
  if (counted_next(*event)) return TRUE;
  const MouseButtonDecision decision = handlers.mouse_button(
      {
          .button =
              event->button == back_button ? ExtraMouseButton::back : ExtraMouseButton::forward,
          .phase = event->type == GDK_BUTTON_RELEASE ? MouseButtonPhase::release
                                                     : MouseButtonPhase::press,
          .x = event->x,
          .y = event->y,
          // The root window's coordinates: the web view's origin on the screen plus the point.
          .screen_x = event->x_root,
          .screen_y = event->y_root,
          .buttons = held_buttons(*event),
          .click_count = click_count(widget, *event),
          .modifiers = modifiers_of(widget, event->state),
      },
      *handle);
  return decision == MouseButtonDecision::handled ? TRUE : FALSE;
}

}  // namespace

void install_handlers(WebKitWebView* web_view, const WebViewHandlers& handlers) {
  // Object data outlives the signal handlers: GObject disconnects them when the web view is
  // disposed, and frees its data only when it is finalized.
  auto* owned = new WebViewHandlers(handlers);
  g_object_set_data_full(G_OBJECT(web_view), "vornake-web-view-handlers", owned,
                         delete_owned<WebViewHandlers>);
  g_signal_connect(web_view, "decide-policy", G_CALLBACK(on_decide_policy), owned);
  g_signal_connect(web_view, "create", G_CALLBACK(on_create), owned);
  g_signal_connect(web_view, "permission-request", G_CALLBACK(on_permission_request), owned);
  g_signal_connect(web_view, "script-dialog", G_CALLBACK(on_script_dialog), owned);
  // Connected before WebKit's own class handlers run, so that a handled button stops there.
  g_signal_connect(web_view, "button-press-event", G_CALLBACK(on_button), owned);
  g_signal_connect(web_view, "button-release-event", G_CALLBACK(on_button), owned);
  connect_file_chooser(web_view, handlers.file_chooser);
  connect_drop_handler(web_view, handlers.drop);
  connect_load_events(web_view, handlers);
}

}  // namespace vornake::platform::gtk
