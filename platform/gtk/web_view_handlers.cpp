#include "platform/gtk/web_view_handlers.h"

#include <gtk/gtk.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/gtk/gobject_ptr.h"

namespace vornake::platform::gtk {

namespace {

std::string request_uri(WebKitNavigationAction* action) {
  const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  return uri == nullptr ? std::string() : std::string(uri);
}

// What one web view's signal handlers share: the shell's handlers and where a drag stands.
struct Routing {
  WebViewHandlers handlers;
  // A drag is over the web view, and whether the shell took it (the page then sees none of
  // it) at the last motion.
  bool dragging = false;
  bool drag_claimed = false;
  // GTK reports a leave just before every drop: the leave is told only once it is clear that
  // no drop follows it.
  guint pending_leave = 0;
  bool awaiting_drop_data = false;

  ~Routing() {
    if (pending_leave != 0) g_source_remove(pending_leave);
  }
};

Routing& routing_of(gpointer data) { return *static_cast<Routing*>(data); }

const WebViewHandlers& handlers_of(gpointer data) { return routing_of(data).handlers; }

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
// as a new-window action; once that is ignored, `create` does not follow for it. Responses
// keep WebKit's default.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer data) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  const WebViewHandlers& handlers = handlers_of(data);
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

// The platform's open dialog with the decision's choices and nothing else: no title, start
// folder or filter.
void run_open_dialog(WebKitWebView* web_view, WebKitFileChooserRequest* request,
                     const FileChooserDecision& decision) {
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(web_view));
  const GObjectPtr<GtkFileChooserNative> dialog(gtk_file_chooser_native_new(
      nullptr, gtk_widget_is_toplevel(toplevel) ? GTK_WINDOW(toplevel) : nullptr,
      decision.directories && !decision.files ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                              : GTK_FILE_CHOOSER_ACTION_OPEN,
      nullptr, nullptr));
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(dialog.get()), decision.multiple);
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog.get())) != GTK_RESPONSE_ACCEPT) {
    webkit_file_chooser_request_cancel(request);
    return;
  }
  GSList* chosen = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog.get()));
  std::vector<const gchar*> files;
  for (GSList* file = chosen; file != nullptr; file = file->next) {
    files.push_back(static_cast<const gchar*>(file->data));
  }
  files.push_back(nullptr);
  webkit_file_chooser_request_select_files(request, files.data());
  g_slist_free_full(chosen, g_free);
}

gboolean on_run_file_chooser(WebKitWebView* web_view, WebKitFileChooserRequest* request,
                             gpointer data) {
  const WebViewHandlers& handlers = handlers_of(data);
  if (!handlers.file_chooser) return FALSE;
  // WebKitGTK's request has no flag for a directory input.
  const FileChooserDecision decision = handlers.file_chooser({
      .multiple = webkit_file_chooser_request_get_select_multiple(request) != FALSE,
  });
  if (decision.show_dialog) {
    run_open_dialog(web_view, request, decision);
  } else {
    webkit_file_chooser_request_cancel(request);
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

// Drags over the web view. A drag the shell claims gets the copy cursor and never reaches
// WebKit, so the page sees no drag events and a dropped file is not opened as a page.
gboolean on_drag_motion(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time,
                        gpointer data) {
  Routing& routing = routing_of(data);
  if (!routing.handlers.drop) return FALSE;
  if (routing.pending_leave != 0) {
    g_source_remove(std::exchange(routing.pending_leave, 0));
  }
  const DropPhase phase = routing.dragging ? DropPhase::over : DropPhase::enter;
  routing.dragging = true;
  routing.drag_claimed = routing.handlers.drop({.phase = phase, .x = double(x), .y = double(y)}) ==
                         DropDecision::claim;
  if (!routing.drag_claimed) return FALSE;
  gdk_drag_status(context, GDK_ACTION_COPY, time);
  return TRUE;
}

gboolean report_leave(gpointer data) {
  Routing& routing = routing_of(data);
  routing.pending_leave = 0;
  routing.dragging = false;
  routing.handlers.drop({.phase = DropPhase::leave});
  return G_SOURCE_REMOVE;
}

void on_drag_leave(GtkWidget* widget, GdkDragContext*, guint, gpointer data) {
  Routing& routing = routing_of(data);
  if (!routing.handlers.drop || !routing.dragging) return;
  if (routing.pending_leave == 0) routing.pending_leave = g_idle_add(report_leave, &routing);
  if (routing.drag_claimed) g_signal_stop_emission_by_name(widget, "drag-leave");
}

gboolean on_drag_drop(GtkWidget* widget, GdkDragContext* context, gint, gint, guint time,
                      gpointer data) {
  Routing& routing = routing_of(data);
  if (!routing.handlers.drop || !routing.drag_claimed) return FALSE;
  if (routing.pending_leave != 0) {
    g_source_remove(std::exchange(routing.pending_leave, 0));
  }
  // The dropped files' paths come with their data.
  routing.awaiting_drop_data = true;
  gtk_drag_get_data(widget, context, gdk_atom_intern_static_string("text/uri-list"), time);
  return TRUE;
}

void on_drag_data_received(GtkWidget* widget, GdkDragContext* context, gint x, gint y,
                           GtkSelectionData* selection, guint, guint time, gpointer data) {
  Routing& routing = routing_of(data);
  if (!routing.awaiting_drop_data) return;
  routing.awaiting_drop_data = false;
  routing.dragging = false;
  std::vector<std::string> paths;
  if (gchar** uris = gtk_selection_data_get_uris(selection)) {
    for (gchar** uri = uris; *uri != nullptr; ++uri) {
      if (const GCharPtr path(g_filename_from_uri(*uri, nullptr, nullptr)); path) {
        paths.emplace_back(path.get());
      }
    }
    g_strfreev(uris);
  }
  routing.handlers.drop(
      {.phase = DropPhase::drop, .paths = std::move(paths), .x = double(x), .y = double(y)});
  gtk_drag_finish(context, TRUE, FALSE, time);
  g_signal_stop_emission_by_name(widget, "drag-data-received");
}

// X11 numbers the mouse's back and forward buttons 8 and 9.
gboolean on_button(GtkWidget*, GdkEventButton* event, gpointer data) {
  const WebViewHandlers& handlers = handlers_of(data);
  if (!handlers.mouse_button || (event->button != 8 && event->button != 9)) return FALSE;
  const MouseButtonDecision decision = handlers.mouse_button({
      .button = event->button == 8 ? ExtraMouseButton::back : ExtraMouseButton::forward,
      .phase =
          event->type == GDK_BUTTON_RELEASE ? MouseButtonPhase::release : MouseButtonPhase::press,
      .x = event->x,
      .y = event->y,
  });
  return decision == MouseButtonDecision::handled ? TRUE : FALSE;
}

void delete_routing(gpointer routing) { delete static_cast<Routing*>(routing); }

}  // namespace

void install_handlers(WebKitWebView* web_view, const WebViewHandlers& handlers) {
  // Object data outlives the signal handlers: GObject disconnects them when the web view is
  // disposed, and frees its data only when it is finalized.
  auto* owned = new Routing{.handlers = handlers};
  g_object_set_data_full(G_OBJECT(web_view), "vornake-web-view-handlers", owned, delete_routing);
  g_signal_connect(web_view, "decide-policy", G_CALLBACK(on_decide_policy), owned);
  g_signal_connect(web_view, "create", G_CALLBACK(on_create), owned);
  g_signal_connect(web_view, "permission-request", G_CALLBACK(on_permission_request), owned);
  g_signal_connect(web_view, "run-file-chooser", G_CALLBACK(on_run_file_chooser), owned);
  g_signal_connect(web_view, "script-dialog", G_CALLBACK(on_script_dialog), owned);
  // Connected before WebKit's own class handlers run, so that a claimed drag or a handled
  // button stops there.
  g_signal_connect(web_view, "drag-motion", G_CALLBACK(on_drag_motion), owned);
  g_signal_connect(web_view, "drag-leave", G_CALLBACK(on_drag_leave), owned);
  g_signal_connect(web_view, "drag-drop", G_CALLBACK(on_drag_drop), owned);
  g_signal_connect(web_view, "drag-data-received", G_CALLBACK(on_drag_data_received), owned);
  g_signal_connect(web_view, "button-press-event", G_CALLBACK(on_button), owned);
  g_signal_connect(web_view, "button-release-event", G_CALLBACK(on_button), owned);
}

}  // namespace vornake::platform::gtk
