// The application menu as desktops other than macOS show it, after GNOME's conventions: the
// entries that have a counterpart there, and their shortcuts with Control for Command.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/menu.h"

namespace vornake::platform {

struct DesktopShortcut {
  bool control = false;
  bool shift = false;
  bool alt = false;
  // The key's name as X and GDK know it: a lower-case letter, or "F11".
  std::string key{};

  bool operator==(const DesktopShortcut&) const = default;
};

// False for Services, Hide and Hide Others, which only macOS has.
bool on_desktop(MenuEntryKind kind);

// Command and Control become Control, Option becomes Alt; full screen is F11.
std::optional<DesktopShortcut> desktop_shortcut(const MenuEntry& entry);

// The entries of `submenu` that have a counterpart, without the separators that would then
// stand first, last or next to another.
std::vector<MenuEntry> desktop_entries(const Submenu& submenu);

// The letter of each submenu's title that opens it with Alt (its mnemonic), in the bar's
// order: the byte offset of an ASCII letter in the title, or none when the title has no letter
// that is still free. Each title takes its first letter that no submenu to its right has
// taken, whatever the case: the menus desktops know (File, Edit, View, Window, Help) keep their
// first letters, and the application's menu, which stands first and which other desktops do
// not have, takes the next letter it can ("Vornake": o, since View has V).
std::vector<std::optional<std::size_t>> desktop_mnemonics(const MenuModel& model);

}  // namespace vornake::platform
