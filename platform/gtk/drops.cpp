#include "platform/gtk/drops.h"

#include <gtk/gtk.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/gtk/gobject_ptr.h"

namespace vornake::platform::gtk {

namespace {

// The drop handler and where a drag over the web view stands.
struct DragState {
  DropHandler handler;
  // A drag is over the web view, and whether the shell took it (the page then sees none of
  // it) at the last motion.
  bool dragging = false;
  bool drag_claimed = false;
  // GTK reports a leave just before every drop: the leave is told only once it is clear that
  // no drop follows it.
  guint pending_leave = 0;
  bool awaiting_drop_data = false;

  ~DragState() {
    if (pending_leave != 0) g_source_remove(pending_leave);
  }
};

DragState& drag_state_of(gpointer data) { return *static_cast<DragState*>(data); }

// Drags over the web view. A drag the shell claims gets the copy cursor and never reaches
// WebKit, so the page sees no drag events and a dropped file is not opened as a page.
gboolean on_drag_motion(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time,
                        gpointer data) {
  DragState& drag = drag_state_of(data);
  if (drag.pending_leave != 0) {
    g_source_remove(std::exchange(drag.pending_leave, 0));
  }
  const DropPhase phase = drag.dragging ? DropPhase::over : DropPhase::enter;
  drag.dragging = true;
  drag.drag_claimed = drag.handler({.phase = phase, .x = double(x), .y = double(y)}) ==
                         DropDecision::claim;
  if (!drag.drag_claimed) return FALSE;
  gdk_drag_status(context, GDK_ACTION_COPY, time);
  return TRUE;
}

gboolean report_leave(gpointer data) {
  DragState& drag = drag_state_of(data);
  drag.pending_leave = 0;
  drag.dragging = false;
  drag.handler({.phase = DropPhase::leave});
  return G_SOURCE_REMOVE;
}

void on_drag_leave(GtkWidget* widget, GdkDragContext*, guint, gpointer data) {
  DragState& drag = drag_state_of(data);
  if (!drag.dragging) return;
  if (drag.pending_leave == 0) drag.pending_leave = g_idle_add(report_leave, &drag);
  if (drag.drag_claimed) g_signal_stop_emission_by_name(widget, "drag-leave");
}

gboolean on_drag_drop(GtkWidget* widget, GdkDragContext* context, gint, gint, guint time,
                      gpointer data) {
  DragState& drag = drag_state_of(data);
  if (!drag.drag_claimed) return FALSE;
  if (drag.pending_leave != 0) {
    g_source_remove(std::exchange(drag.pending_leave, 0));
  }
  // The dropped files' paths come with their data.
  drag.awaiting_drop_data = true;
  gtk_drag_get_data(widget, context, gdk_atom_intern_static_string("text/uri-list"), time);
  return TRUE;
}

void on_drag_data_received(GtkWidget* widget, GdkDragContext* context, gint x, gint y,
                           GtkSelectionData* selection, guint, guint time, gpointer data) {
  DragState& drag = drag_state_of(data);
  if (!drag.awaiting_drop_data) return;
  drag.awaiting_drop_data = false;
  drag.dragging = false;
  std::vector<std::string> paths;
  if (gchar** uris = gtk_selection_data_get_uris(selection)) {
    for (gchar** uri = uris; *uri != nullptr; ++uri) {
      if (const GCharPtr path(g_filename_from_uri(*uri, nullptr, nullptr)); path) {
        paths.emplace_back(path.get());
      }
    }
    g_strfreev(uris);
  }
  drag.handler(
      {.phase = DropPhase::drop, .paths = std::move(paths), .x = double(x), .y = double(y)});
  gtk_drag_finish(context, TRUE, FALSE, time);
  g_signal_stop_emission_by_name(widget, "drag-data-received");
}

void delete_drag_state(gpointer state) { delete static_cast<DragState*>(state); }

}  // namespace

void connect_drop_handler(WebKitWebView* web_view, DropHandler handler) {
  if (!handler) return;
  auto* state = new DragState{.handler = std::move(handler)};
  g_object_set_data_full(G_OBJECT(web_view), "vornake-drag-state", state, delete_drag_state);
  // Connected before WebKit's own class handlers run, so that a claimed drag stops here.
  g_signal_connect(web_view, "drag-motion", G_CALLBACK(on_drag_motion), state);
  g_signal_connect(web_view, "drag-leave", G_CALLBACK(on_drag_leave), state);
  g_signal_connect(web_view, "drag-drop", G_CALLBACK(on_drag_drop), state);
  g_signal_connect(web_view, "drag-data-received", G_CALLBACK(on_drag_data_received), state);
}

}  // namespace vornake::platform::gtk
