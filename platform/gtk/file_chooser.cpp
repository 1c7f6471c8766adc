#include "platform/gtk/file_chooser.h"

#include <gtk/gtk.h>

#include <utility>
#include <vector>

#include "platform/gtk/gobject_ptr.h"

namespace vornake::platform::gtk {

namespace {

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
  const auto& handler = *static_cast<const FileChooserHandler*>(data);
  // WebKitGTK's request has no flag for a directory input.
  const FileChooserDecision decision = handler({
      .multiple = webkit_file_chooser_request_get_select_multiple(request) != FALSE,
  });
  if (decision.show_dialog) {
    run_open_dialog(web_view, request, decision);
  } else {
    webkit_file_chooser_request_cancel(request);
  }
  return TRUE;
}

}  // namespace

void connect_file_chooser(WebKitWebView* web_view, FileChooserHandler handler) {
  if (!handler) return;
  g_signal_connect_data(
      web_view, "run-file-chooser", G_CALLBACK(on_run_file_chooser),
      new FileChooserHandler(std::move(handler)),
      [](gpointer owned, GClosure*) { delete static_cast<FileChooserHandler*>(owned); },
      GConnectFlags{});
}

}  // namespace vornake::platform::gtk
