#include "platform/gtk/spell_checking.h"

#include <glib.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/spelling_languages.h"

namespace vornake::platform::gtk {

namespace {

void set_languages(WebKitWebContext* context, const std::vector<std::string>& languages) {
  std::vector<const gchar*> list;
  for (const std::string& language : languages) list.push_back(language.c_str());
  list.push_back(nullptr);
  webkit_web_context_set_spell_checking_languages(context, list.data());
}

// WebKit loads the dictionaries of the languages it is given that enchant has, passes over the
// others without a word, and reports the ones it loaded; with none loaded it marks nothing at
// all, so then the fallback language is set in their place. A context that has its languages
// keeps them: every web view of the context shares them.
void load_languages(WebKitWebContext* context) {
  if (webkit_web_context_get_spell_checking_languages(context) != nullptr) return;
  std::vector<std::string_view> names;
  for (const gchar* const* name = g_get_language_names(); *name != nullptr; ++name) {
    names.emplace_back(*name);
  }
  set_languages(context, spelling_languages(names));
  if (webkit_web_context_get_spell_checking_languages(context) == nullptr) {
    set_languages(context, {std::string(fallback_spelling_language)});
  }
}

gboolean on_load_languages(gpointer context) {
  load_languages(WEBKIT_WEB_CONTEXT(context));
  return G_SOURCE_REMOVE;
}

// The load runs once the key that asked for it has gone on to the page.
gboolean on_first_key(GtkWidget* widget, GdkEvent*, gpointer) {
  g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(on_first_key), nullptr);
  g_idle_add_full(G_PRIORITY_DEFAULT, on_load_languages,
                  g_object_ref(webkit_web_view_get_context(WEBKIT_WEB_VIEW(widget))),
                  g_object_unref);
  return FALSE;
}

}  // namespace

void enable_spell_checking(WebKitWebContext* context) {
  webkit_web_context_set_spell_checking_enabled(context, TRUE);
}

void load_spelling_on_first_key(WebKitWebView* web_view) {
  g_signal_connect(web_view, "key-press-event", G_CALLBACK(on_first_key), nullptr);
}

}  // namespace vornake::platform::gtk
