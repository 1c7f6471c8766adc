// Spell checking while typing, in every editable part of every page of the context, with the
// languages of the user's locale.
#pragma once

#include <webkit2/webkit2.h>

namespace vornake::platform::gtk {

// Turns spell checking on for the context's pages; the dictionaries load later, with
// load_spelling_on_first_input.
void enable_spell_checking(WebKitWebContext* context);

// Loading the dictionaries blocks the main thread for tens of milliseconds and takes megabytes,
// so it waits for the first key or button the web view gets: nothing can be typed before
// either, and the dictionaries are in place before the page sees that event.
void load_spelling_on_first_input(WebKitWebView* web_view);

}  // namespace vornake::platform::gtk
