// What each kind of menu entry does on GTK, the same whether it is chosen in the menu bar or
// through its shortcut.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>

#include "platform/menu.h"

namespace vornake::platform::gtk {

// What an entry acts on: the window it was chosen in, that window's web view, and the
// application's Quit path.
struct MenuTarget {
  GtkWindow* window;
  WebKitWebView* web_view;
  const std::function<void()>& quit;
};

void run_menu_action(const MenuEntry& entry, const MenuTarget& target);

}  // namespace vornake::platform::gtk
