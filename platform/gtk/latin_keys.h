// Which Latin letter a key press is, whatever the active keyboard layout: the application
// menu's shortcuts and mnemonics stay on the keys of their letters, as in other desktop apps.
#pragma once

#include <gtk/gtk.h>

namespace vornake::platform::gtk {

// Latin-1 key values are their characters; letters of other scripts, and keys that type no
// character (F11, the arrows), have larger ones.
bool is_latin(guint keyval);

// The key's value in the first Latin layout (with the event's Shift state) when the active
// layout is of another script (Cyrillic, Greek…): Ctrl+С is Ctrl+C on a Russian layout. None
// (0) when the key has none, or the event no window to find the keyboard by.
guint latin_keyval_of_other_script(const GdkEventKey& event);

}  // namespace vornake::platform::gtk
