// The application menu's shortcuts as GDK sees keys: which entry a key press is the shortcut
// of, and the key value and modifiers a menu item shows as its accelerator.
#pragma once

#include <gtk/gtk.h>

#include <utility>
#include <vector>

#include "platform/desktop_menu.h"

namespace vornake::platform::gtk {

struct Accelerator {
  guint keyval = 0;
  GdkModifierType modifiers{};
};

Accelerator accelerator_of(const DesktopShortcut& shortcut);

// The shortcuts of every entry the desktop shows.
class MenuShortcuts {
 public:
  explicit MenuShortcuts(const MenuModel& model);

  // The entry whose shortcut the key press is; none for a key no entry owns. Letters match
  // whatever the state of Shift and Caps Lock (Ctrl+Shift+Z arrives as "Z"); modifiers other
  // than the accelerator ones (Num Lock) are ignored; a key of a non-Latin layout matches as
  // the same key of the first Latin layout.
  const MenuEntry* entry_for(const GdkEventKey& event) const;

 private:
  const MenuEntry* entry_for(guint keyval, unsigned modifiers) const;

  std::vector<std::pair<Accelerator, MenuEntry>> shortcuts_;
};

}  // namespace vornake::platform::gtk
