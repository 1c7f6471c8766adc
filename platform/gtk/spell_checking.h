// Spell checking while typing, in every editable part of every page of the context, with the
// languages of the user's locale.
#pragma once

#include <webkit2/webkit2.h>

namespace vornake::platform::gtk {

void enable_spell_checking(WebKitWebContext* context);

}  // namespace vornake::platform::gtk
