#include "platform/gtk/menu_shortcuts.h"

#include <algorithm>

namespace vornake::platform::gtk {

Accelerator accelerator_of(const DesktopShortcut& shortcut) {
  unsigned modifiers = 0;
  if (shortcut.control) modifiers |= GDK_CONTROL_MASK;
  if (shortcut.shift) modifiers |= GDK_SHIFT_MASK;
  if (shortcut.alt) modifiers |= GDK_MOD1_MASK;
  return {gdk_keyval_from_name(shortcut.key.c_str()), static_cast<GdkModifierType>(modifiers)};
}

MenuShortcuts::MenuShortcuts(const MenuModel& model) {
  for (const Submenu& submenu : model.submenus) {
    for (const MenuEntry& entry : desktop_entries(submenu)) {
      if (const auto shortcut = desktop_shortcut(entry)) {
        shortcuts_.emplace_back(accelerator_of(*shortcut), entry);
      }
    }
  }
}

const MenuEntry* MenuShortcuts::entry_for(const GdkEventKey& event) const {
  const guint keyval = gdk_keyval_to_lower(event.keyval);
  const unsigned modifiers = event.state & gtk_accelerator_get_default_mod_mask();
  const auto found = std::ranges::find_if(shortcuts_, [&](const auto& shortcut) {
    return shortcut.first.keyval == keyval &&
           static_cast<unsigned>(shortcut.first.modifiers) == modifiers;
  });
  return found == shortcuts_.end() ? nullptr : &found->second;
}

}  // namespace vornake::platform::gtk
