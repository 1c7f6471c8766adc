// A user dragging files from another application: a small GTK window that offers the URIs given
// on its command line as "text/uri-list" (the XDND way a file manager does), and that drags them
// itself, with the mouse, through xdotool: it presses on its window, moves the pointer over the
// target point until the target answers the drag, moves once more over it, then releases the
// button there; or, with --release-at, moves there and releases once the target is left behind
// (the drag leaves the target without a drop). One pointer step per poll interval.
//
//   vornake-drag-source --window X,Y --over X,Y [--release-at X,Y] URI...
//
// Points are on the screen. It prints one JSON line per step on standard output: "pressed",
// "began", "action" (each action the target answers), "answered" (the first), "left" (with
// --release-at), "released", "failed" (with GTK's result),
// and "ended" with the action the drop was made with and whether the target accepted it; then
// it exits 0. Every step waits for an event, polled until a deadline; past it, it prints
// "gave-up" and exits 1.
#include <gtk/gtk.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr guint poll_interval_ms = 50;
constexpr guint deadline_seconds = 40;

struct Point {
  int x = 0;
  int y = 0;
};

struct Options {
  Point window{};
  Point over{};
  std::optional<Point> release_at{};
  std::vector<std::string> uris{};
};

enum class Step { showing, pressed, dragging, answered, releasing, leaving, released };

struct DragSource {
  Options options;
  Step step = Step::showing;
  bool failed = false;
  // The pointer alternates between the target point and the pixel beside it: GTK follows a
  // drag on motion events, and XDND sends the target a position for each.
  bool beside = false;
  GtkWidget* handle = nullptr;
  GdkDragContext* context = nullptr;
};

void say(const std::string& json) {
  std::fputs((json + "\n").c_str(), stdout);
  std::fflush(stdout);
}

std::string_view action_name(GdkDragAction action) {
  switch (action) {
    case GDK_ACTION_COPY: return "copy";
    case GDK_ACTION_MOVE: return "move";
    case GDK_ACTION_LINK: return "link";
    case GDK_ACTION_PRIVATE: return "private";
    case GDK_ACTION_ASK: return "ask";
    default: return action == 0 ? "none" : "other";
  }
}

std::string_view result_name(GtkDragResult result) {
  switch (result) {
    case GTK_DRAG_RESULT_SUCCESS: return "success";
    case GTK_DRAG_RESULT_NO_TARGET: return "no-target";
    case GTK_DRAG_RESULT_USER_CANCELLED: return "user-cancelled";
    case GTK_DRAG_RESULT_TIMEOUT_EXPIRED: return "timeout-expired";
    case GTK_DRAG_RESULT_GRAB_BROKEN: return "grab-broken";
    case GTK_DRAG_RESULT_ERROR: return "error";
  }
  return "unknown";
}

// Runs xdotool with these arguments, as a user's mouse.
void xdotool(std::vector<std::string> arguments) {
  std::vector<gchar*> argv{const_cast<gchar*>("xdotool")};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  gint status = 0;
  GError* error = nullptr;
  if (!g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr,
                    nullptr, &status, &error) ||
      !g_spawn_check_wait_status(status, &error)) {
    say(std::string(R"({"event": "xdotool-failed", "message": ")") + error->message + "\"}");
    std::exit(1);
  }
}

void move_to(Point point) {
  xdotool({"mousemove", std::to_string(point.x), std::to_string(point.y)});
}

void release() {
  xdotool({"mouseup", "1"});
  say(R"({"event": "released"})");
}

// One step of the user's hand.
gboolean on_tick(gpointer data) {
  DragSource& source = *static_cast<DragSource*>(data);
  const Point over = source.options.over;
  switch (source.step) {
    case Step::pressed:
    case Step::dragging:
    case Step::answered:
      move_to(source.beside ? Point{over.x + 1, over.y + 1} : over);
      source.beside = !source.beside;
      if (source.step == Step::answered) {
        // The target answered the last position, so this one reaches it too.
        source.step = Step::releasing;
      }
      break;
    case Step::releasing:
      if (source.options.release_at) {
        move_to(*source.options.release_at);
        source.step = Step::leaving;
      } else {
        release();
        source.step = Step::released;
      }
      break;
    case Step::leaving:
      // Released once the source has seen the pointer leave the target.
      if (gdk_drag_context_get_selected_action(source.context) == 0) {
        say(R"({"event": "left"})");
        release();
        source.step = Step::released;
      }
      break;
    default: break;
  }
  return G_SOURCE_CONTINUE;
}

gboolean give_up(gpointer data) {
  const DragSource& source = *static_cast<const DragSource*>(data);
  const char* waiting_for[] = {"the window to show",   "the drag to begin",
                               "the target to answer", "a step over the target",
                               "the release",          "the drag to leave the target",
                               "the drag to end"};
  say(std::string(R"({"event": "gave-up", "waiting_for": ")") +
      waiting_for[static_cast<int>(source.step)] + "\"}");
  std::exit(1);
}

// Presses the button on the handle once the window is on the screen.
gboolean on_mapped(GtkWidget*, GdkEvent*, gpointer data) {
  DragSource& source = *static_cast<DragSource*>(data);
  if (source.step != Step::showing) return FALSE;
  gint x = 0;
  gint y = 0;
  gdk_window_get_origin(gtk_widget_get_window(source.handle), &x, &y);
  GtkAllocation allocation;
  gtk_widget_get_allocation(source.handle, &allocation);
  const Point centre{x + allocation.width / 2, y + allocation.height / 2};
  xdotool({"mousemove", std::to_string(centre.x), std::to_string(centre.y), "mousedown", "1"});
  source.step = Step::pressed;
  say(R"({"event": "pressed"})");
  g_timeout_add(poll_interval_ms, on_tick, &source);
  return FALSE;
}

void on_action_changed(GdkDragContext*, GdkDragAction action, gpointer data) {
  DragSource& source = *static_cast<DragSource*>(data);
  say(std::string(R"({"event": "action", "action": ")") + std::string(action_name(action)) + "\"}");
  if (source.step == Step::dragging && action != 0) {
    say(R"({"event": "answered"})");
    source.step = Step::answered;
  }
}

void on_drag_begin(GtkWidget*, GdkDragContext* context, gpointer data) {
  DragSource& source = *static_cast<DragSource*>(data);
  source.step = Step::dragging;
  source.context = context;
  g_signal_connect(context, "action-changed", G_CALLBACK(on_action_changed), &source);
  say(R"({"event": "began"})");
}

void on_drag_data_get(GtkWidget*, GdkDragContext*, GtkSelectionData* selection, guint, guint,
                      gpointer data) {
  DragSource& source = *static_cast<DragSource*>(data);
  std::vector<gchar*> uris;
  for (std::string& uri : source.options.uris) uris.push_back(uri.data());
  uris.push_back(nullptr);
  gtk_selection_data_set_uris(selection, uris.data());
}

gboolean on_drag_failed(GtkWidget*, GdkDragContext*, GtkDragResult result, gpointer data) {
  static_cast<DragSource*>(data)->failed = true;
  say(std::string(R"({"event": "failed", "result": ")") + std::string(result_name(result)) + "\"}");
  // No animation of the icon flying back: the drag ends at once.
  return TRUE;
}

void on_drag_end(GtkWidget*, GdkDragContext* context, gpointer data) {
  const DragSource& source = *static_cast<const DragSource*>(data);
  say(std::string(R"({"event": "ended", "action": ")") +
      std::string(action_name(gdk_drag_context_get_selected_action(context))) +
      R"(", "accepted": )" + (source.failed ? "false" : "true") + "}");
  gtk_main_quit();
}

std::optional<Point> point_of(std::string_view text) {
  Point point;
  const char* end = text.data() + text.size();
  auto [comma, error] = std::from_chars(text.data(), end, point.x);
  if (error != std::errc() || comma == end || *comma != ',') return std::nullopt;
  auto [rest, error_y] = std::from_chars(comma + 1, end, point.y);
  if (error_y != std::errc() || rest != end) return std::nullopt;
  return point;
}

std::optional<Options> options_of(int argc, char** argv) {
  Options options;
  bool has_window = false;
  bool has_over = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with("--") && i + 1 < argc) {
      const std::optional<Point> point = point_of(argv[++i]);
      if (!point) return std::nullopt;
      if (argument == "--window") {
        options.window = *point;
        has_window = true;
      } else if (argument == "--over") {
        options.over = *point;
        has_over = true;
      } else if (argument == "--release-at") {
        options.release_at = point;
      } else {
        return std::nullopt;
      }
    } else {
      options.uris.emplace_back(argument);
    }
  }
  if (!has_window || !has_over || options.uris.empty()) return std::nullopt;
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  std::optional<Options> options = options_of(argc, argv);
  if (!options) {
    std::fputs("usage: vornake-drag-source --window X,Y --over X,Y [--release-at X,Y] URI...\n",
               stderr);
    return 2;
  }
  DragSource source{.options = std::move(*options)};

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "drag source");
  gtk_window_set_default_size(GTK_WINDOW(window), 160, 100);
  gtk_window_move(GTK_WINDOW(window), source.options.window.x, source.options.window.y);
  source.handle = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(source.handle), gtk_label_new("Drag me"));
  gtk_container_add(GTK_CONTAINER(window), source.handle);

  GtkTargetEntry uri_list{.target = const_cast<gchar*>("text/uri-list"), .flags = 0, .info = 0};
  gtk_drag_source_set(source.handle, GDK_BUTTON1_MASK, &uri_list, 1, GDK_ACTION_COPY);
  g_signal_connect(source.handle, "drag-begin", G_CALLBACK(on_drag_begin), &source);
  g_signal_connect(source.handle, "drag-data-get", G_CALLBACK(on_drag_data_get), &source);
  g_signal_connect(source.handle, "drag-failed", G_CALLBACK(on_drag_failed), &source);
  g_signal_connect(source.handle, "drag-end", G_CALLBACK(on_drag_end), &source);
  g_signal_connect(window, "map-event", G_CALLBACK(on_mapped), &source);
  g_timeout_add_seconds(deadline_seconds, give_up, &source);

  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
