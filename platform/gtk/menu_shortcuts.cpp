#include "platform/gtk/menu_shortcuts.h"

#include <algorithm>

#include "platform/gtk/latin_keys.h"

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
  const unsigned modifiers = event.state & gtk_accelerator_get_default_mod_mask();
  if (const MenuEntry* entry = entry_for(event.keyval, modifiers)) return entry;
  // With a layout of another script (Cyrillic, Greek…) a key is the shortcut of its letter in
  // the first Latin layout, as in every other desktop app: Ctrl+С copies on a Russian layout.
  // A Latin key is only ever its own letter: Ctrl+Y on a German layout is not Ctrl+Z.
  // Plain typing (no shortcut's modifiers) is never a shortcut: it skips the layout lookups.
  const bool has_shortcut_modifiers = std::ranges::any_of(shortcuts_, [&](const auto& shortcut) {
    return static_cast<unsigned>(shortcut.first.modifiers) == modifiers;
  });
  if (is_latin(event.keyval) || !has_shortcut_modifiers) {
    return nullptr;
  }
  const guint latin = latin_keyval_of_other_script(event);
  return latin == 0 ? nullptr : entry_for(latin, modifiers);
}

const MenuEntry* MenuShortcuts::entry_for(guint keyval, unsigned modifiers) const {
  const guint lower = gdk_keyval_to_lower(keyval);
  const auto found = std::ranges::find_if(shortcuts_, [&](const auto& shortcut) {
    return shortcut.first.keyval == lower &&
           static_cast<unsigned>(shortcut.first.modifiers) == modifiers;
  });
  return found == shortcuts_.end() ? nullptr : &found->second;
}

}  // namespace vornake::platform::gtk
