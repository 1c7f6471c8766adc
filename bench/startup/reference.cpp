// The start-up benchmark's yardstick: the least a GTK + WebKitGTK program does to show a
// page — one 1440 × 900 window with a web view loading the URL given as the last argument.
// With --sandbox its web processes run in WebKit's bubblewrap sandbox, as the shell's do
// where bubblewrap can run. With --user-script FILE (any number, run in order at the start of
// each main-frame document) and --message-handler NAME it carries what the shell's page
// bridge puts into a page, so that the bridge's part of a start can be measured on its own.
// It closes when its window does.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>

namespace {

int usage(const char* program) {
  g_printerr("usage: %s [--sandbox] [--user-script FILE]... [--message-handler NAME] URL\n",
             program);
  return 2;
}

bool add_user_script(WebKitUserContentManager* content, const char* file) {
  gchar* source = nullptr;
  GError* error = nullptr;
  if (!g_file_get_contents(file, &source, nullptr, &error)) {
    g_printerr("%s\n", error->message);
    g_error_free(error);
    return false;
  }
  WebKitUserScript* script =
      webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  g_free(source);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc < 2) return usage(argv[0]);
  bool sandbox = false;
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  for (int at = 1; at < argc - 1; ++at) {
    if (std::strcmp(argv[at], "--sandbox") == 0) {
      sandbox = true;
    } else if (std::strcmp(argv[at], "--user-script") == 0 && at + 1 < argc - 1) {
      if (!add_user_script(content, argv[++at])) return 1;
    } else if (std::strcmp(argv[at], "--message-handler") == 0 && at + 1 < argc - 1) {
      webkit_user_content_manager_register_script_message_handler(content, argv[++at]);
    } else {
      return usage(argv[0]);
    }
  }
  if (sandbox) webkit_web_context_set_sandbox_enabled(webkit_web_context_get_default(), TRUE);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1440, 900);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  GtkWidget* web_view = webkit_web_view_new_with_user_content_manager(content);
  g_object_unref(content);
  gtk_container_add(GTK_CONTAINER(window), web_view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(web_view), argv[argc - 1]);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
