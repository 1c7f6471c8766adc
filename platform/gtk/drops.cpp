#include "platform/gtk/drops.h"

#include <gtk/gtk.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/owned_data.h"

namespace vornake::platform::gtk {

namespace {

// Where a drag over the web view stands. GTK gives a drag's data only on request: the enter is
// told once the files' paths have come, and the drag's first motion is answered then.
enum class Stage { outside, entering, inside, dropping };

struct DragState {
  DropHandler handler;
  Stage stage = Stage::outside;
  bool enter_told = false;
  // Whether the shell took the drag (the page then sees none of it), as the handler answered
  // the last enter or motion.
  bool claimed = false;
  // The position and time of the motion that entered, answered once its data has come.
  double enter_x = 0;
  double enter_y = 0;
  guint enter_time = 0;
  // The drop's position, told with its data.
  double drop_x = 0;
  double drop_y = 0;
  // Data the shell asked for and has not had yet; other data is WebKit's.
  unsigned data_requests = 0;
  // GTK reports a leave just before every drop: the leave is told only once it is clear that
  // no drop follows it.
  guint pending_leave = 0;

  ~DragState() {
    if (pending_leave != 0) g_source_remove(pending_leave);
  }
};

DragState& drag_state_of(gpointer data) { return *static_cast<DragState*>(data); }

void request_paths(DragState& drag, GtkWidget* widget, GdkDragContext* context, guint time) {
  ++drag.data_requests;
  gtk_drag_get_data(widget, context, gdk_atom_intern_static_string("text/uri-list"), time);
}

std::vector<std::string> paths_of(GtkSelectionData* selection) {
  std::vector<std::string> paths;
  if (gchar** uris = gtk_selection_data_get_uris(selection)) {
    for (gchar** uri = uris; *uri != nullptr; ++uri) {
      if (const GCharPtr path(g_filename_from_uri(*uri, nullptr, nullptr)); path) {
        paths.emplace_back(path.get());
      }
    }
    g_strfreev(uris);
  }
  return paths;
}

// A claimed drag gets the copy cursor; one the shell passes gets none until WebKit, which
// sees its next motion, answers.
void answer_motion(const DragState& drag, GdkDragContext* context, guint time) {
  gdk_drag_status(context, drag.claimed ? GDK_ACTION_COPY : GdkDragAction(0), time);
}

// Drags over the web view. A drag the shell claims never reaches WebKit, so the page sees no
// drag events and a dropped file is not opened as a page.
gboolean on_drag_motion(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time,
                        gpointer data) {
  DragState& drag = drag_state_of(data);
  if (drag.pending_leave != 0) g_source_remove(std::exchange(drag.pending_leave, 0));
  if (drag.stage == Stage::outside) {
    drag.stage = Stage::entering;
    request_paths(drag, widget, context, time);
  }
  if (drag.stage == Stage::entering) {
    // Answered when the paths come.
    drag.enter_x = x;
    drag.enter_y = y;
    drag.enter_time = time;
    return TRUE;
  }
  drag.claimed = drag.handler({.phase = DropPhase::over, .x = double(x), .y = double(y)}) ==
                 DropDecision::claim;
  if (!drag.claimed) return FALSE;
  answer_motion(drag, context, time);
  return TRUE;
}

gboolean report_leave(gpointer data) {
  DragState& drag = drag_state_of(data);
  drag.pending_leave = 0;
  drag.stage = Stage::outside;
  if (std::exchange(drag.enter_told, false)) drag.handler({.phase = DropPhase::leave});
  return G_SOURCE_REMOVE;
}

void on_drag_leave(GtkWidget* widget, GdkDragContext*, guint, gpointer data) {
  DragState& drag = drag_state_of(data);
  if (drag.stage == Stage::outside) return;
  if (drag.pending_leave == 0) drag.pending_leave = g_idle_add(report_leave, &drag);
  if (drag.claimed || !drag.enter_told) g_signal_stop_emission_by_name(widget, "drag-leave");
}

gboolean on_drag_drop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time,
                      gpointer data) {
  DragState& drag = drag_state_of(data);
  if (drag.stage == Stage::outside || (drag.enter_told && !drag.claimed)) return FALSE;
  if (drag.pending_leave != 0) g_source_remove(std::exchange(drag.pending_leave, 0));
  drag.drop_x = x;
  drag.drop_y = y;
  // The dropped files' paths come with their data; a drop before the enter's data has come
  // takes that data.
  if (drag.stage == Stage::inside) request_paths(drag, widget, context, time);
  drag.stage = Stage::dropping;
  return TRUE;
}

// A drop whose enter the handler passed before WebKit saw any of the drag fails, and ends as a
// leave.
void tell_drop(DragState& drag, GdkDragContext* context, std::vector<std::string> paths,
               guint time) {
  if (drag.claimed) {
    drag.handler(
        {.phase = DropPhase::drop, .paths = std::move(paths), .x = drag.drop_x, .y = drag.drop_y});
  } else {
    drag.handler({.phase = DropPhase::leave});
  }
  drag.stage = Stage::outside;
  drag.enter_told = false;
  gtk_drag_finish(context, drag.claimed, FALSE, time);
}

void on_drag_data_received(GtkWidget* widget, GdkDragContext* context, gint, gint,
                           GtkSelectionData* selection, guint, guint time, gpointer data) {
  DragState& drag = drag_state_of(data);
  if (drag.data_requests == 0) return;
  --drag.data_requests;
  g_signal_stop_emission_by_name(widget, "drag-data-received");
  // A drag that left before its data came has nothing left to tell.
  if (drag.stage == Stage::outside) return;
  std::vector<std::string> paths = paths_of(selection);
  if (!drag.enter_told) {
    drag.enter_told = true;
    drag.claimed =
        drag.handler(
            {.phase = DropPhase::enter, .paths = paths, .x = drag.enter_x, .y = drag.enter_y}) ==
        DropDecision::claim;
    if (drag.stage == Stage::entering) {
      drag.stage = Stage::inside;
      answer_motion(drag, context, drag.enter_time);
      return;
    }
  }
  if (drag.stage == Stage::dropping) tell_drop(drag, context, std::move(paths), time);
}

}  // namespace

void connect_drop_handler(WebKitWebView* web_view, DropHandler handler) {
  if (!handler) return;
  auto* state = new DragState{.handler = std::move(handler)};
  g_object_set_data_full(G_OBJECT(web_view), "vornake-drag-state", state, delete_owned<DragState>);
  // The drag signals run their class handlers last, so these, connected normally, run before
  // WebKit's: a motion or drop answered TRUE stops there, and a leave or data the shell took is
  // stopped explicitly.
  g_signal_connect(web_view, "drag-motion", G_CALLBACK(on_drag_motion), state);
  g_signal_connect(web_view, "drag-leave", G_CALLBACK(on_drag_leave), state);
  g_signal_connect(web_view, "drag-drop", G_CALLBACK(on_drag_drop), state);
  g_signal_connect(web_view, "drag-data-received", G_CALLBACK(on_drag_data_received), state);
}

}  // namespace vornake::platform::gtk
