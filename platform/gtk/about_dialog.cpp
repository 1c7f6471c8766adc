#include "platform/gtk/about_dialog.h"

#include <string>
#include <vector>

namespace vornake::platform::gtk {

namespace {

// The window's open about dialog, kept on the window while it is open.
constexpr const char* open_dialog_key = "vornake-about-dialog";

void on_response(GtkDialog* dialog, gint, gpointer) { gtk_widget_destroy(GTK_WIDGET(dialog)); }

void on_destroy(GtkWidget*, gpointer parent) {
  g_object_set_data(G_OBJECT(parent), open_dialog_key, nullptr);
}

}  // namespace

void show_about_dialog(GtkWindow* parent, const AboutMetadata& about) {
  // One about dialog per window: asking again brings the open one to the front.
  if (auto* open = static_cast<GtkWindow*>(g_object_get_data(G_OBJECT(parent), open_dialog_key))) {
    gtk_window_present(open);
    return;
  }
  GtkAboutDialog* dialog = GTK_ABOUT_DIALOG(gtk_about_dialog_new());
  // GtkAboutDialog's logo is by default the default window icon, which every window of the
  // application has (icon.cpp). The metadata's own icon, short version and credits have no
  // place in it; the default menu gives none of them.
  if (about.name) gtk_about_dialog_set_program_name(dialog, about.name->c_str());
  if (about.version) gtk_about_dialog_set_version(dialog, about.version->c_str());
  if (about.authors) {
    std::vector<const gchar*> authors;
    for (const std::string& author : *about.authors) authors.push_back(author.c_str());
    authors.push_back(nullptr);
    gtk_about_dialog_set_authors(dialog, authors.data());
  }
  if (about.comments) gtk_about_dialog_set_comments(dialog, about.comments->c_str());
  if (about.copyright) gtk_about_dialog_set_copyright(dialog, about.copyright->c_str());
  if (about.license) gtk_about_dialog_set_license(dialog, about.license->c_str());
  if (about.website) gtk_about_dialog_set_website(dialog, about.website->c_str());
  if (about.website_label) gtk_about_dialog_set_website_label(dialog, about.website_label->c_str());
  gtk_window_set_transient_for(GTK_WINDOW(dialog), parent);
  gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
  // No gtk_dialog_run: its nested main loop would hold up whatever runs the dialog (a quit
  // while it is open would end only that loop). Every way of closing it, Escape and the
  // window manager's close included, is a response.
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), nullptr);
  g_object_set_data(G_OBJECT(parent), open_dialog_key, dialog);
  g_signal_connect(dialog, "destroy", G_CALLBACK(on_destroy), parent);
  gtk_window_present(GTK_WINDOW(dialog));
}

}  // namespace vornake::platform::gtk
