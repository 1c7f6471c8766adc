// GTK's about dialog, filled from a menu entry's about metadata.
#pragma once

#include <gtk/gtk.h>

#include "platform/menu.h"

namespace vornake::platform::gtk {

// Shows the about dialog for `about`, transient for `parent`, and returns at once: it is
// destroyed when the user closes it. While it is open, showing it again for the same window
// brings it to the front. Absent fields leave GTK's defaults; the logo is the windows' icon.
void show_about_dialog(GtkWindow* parent, const AboutMetadata& about);

}  // namespace vornake::platform::gtk
