// The start-up benchmark's yardstick: the least a GTK + WebKitGTK program does to show a
// page — one 1440 × 900 window with a web view loading the URL given as the last argument.
// With --sandbox its web processes run in WebKit's bubblewrap sandbox, as the shell's do
// where bubblewrap can run. It closes when its window does.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>

int main(int argc, char** argv) {
  const bool sandbox = argc == 3 && std::strcmp(argv[1], "--sandbox") == 0;
  if (argc != 2 && !sandbox) {
    g_printerr("usage: %s [--sandbox] URL\n", argv[0]);
    return 2;
  }
  gtk_init(&argc, &argv);
  if (sandbox) webkit_web_context_set_sandbox_enabled(webkit_web_context_get_default(), TRUE);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1440, 900);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  GtkWidget* web_view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), web_view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(web_view), argv[argc - 1]);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
