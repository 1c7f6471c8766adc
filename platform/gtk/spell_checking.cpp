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

}  // namespace

// WebKit loads the dictionaries of the languages it is given that enchant has, passes over the
// others without a word, and reports the ones it loaded; with none loaded it marks nothing at
// all, so then the fallback language is set in their place.
void enable_spell_checking(WebKitWebContext* context) {
  std::vector<std::string_view> names;
  for (const gchar* const* name = g_get_language_names(); *name != nullptr; ++name) {
    names.emplace_back(*name);
  }
  webkit_web_context_set_spell_checking_enabled(context, TRUE);
  set_languages(context, spelling_languages(names));
  if (webkit_web_context_get_spell_checking_languages(context) == nullptr) {
    set_languages(context, {std::string(fallback_spelling_language)});
  }
}

}  // namespace vornake::platform::gtk
