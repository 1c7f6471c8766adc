// Spell checking while typing, in every editable part of every page of the context, with the
// languages of the user's locale.
#pragma once

#include <webkit2/webkit2.h>

namespace vornake::platform::gtk {

// Turns spell checking on for the context's pages; the dictionaries load later, with
// load_spelling_on_first_key.
void enable_spell_checking(WebKitWebContext* context);

// Loading the dictionaries blocks the main thread for tens of milliseconds and takes megabytes,
// so it waits for the first key the web view gets, and comes right after it: nothing can be
// typed before, and a word is checked once it is typed. Not at a click: the main thread held
// up between a click and the keys typed right after it lets the first key reach the page
// before the click has focused the field it was meant for.
void load_spelling_on_first_key(WebKitWebView* web_view);

}  // namespace vornake::platform::gtk
