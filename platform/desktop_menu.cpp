#include "platform/desktop_menu.h"

#include <set>

#include "url/ascii.h"

namespace vornake::platform {

bool on_desktop(MenuEntryKind kind) {
  return kind != MenuEntryKind::services && kind != MenuEntryKind::hide &&
         kind != MenuEntryKind::hide_others;
}

std::optional<DesktopShortcut> desktop_shortcut(const MenuEntry& entry) {
  if (entry.kind == MenuEntryKind::toggle_full_screen) return DesktopShortcut{.key = "F11"};
  if (!entry.key_equivalent) return std::nullopt;
  const MenuModifiers& modifiers = entry.key_equivalent->modifiers;
  return DesktopShortcut{
      .control = modifiers.command || modifiers.control,
      .shift = modifiers.shift,
      .alt = modifiers.option,
      .key = std::string(1, entry.key_equivalent->key),
  };
}

std::vector<MenuEntry> desktop_entries(const Submenu& submenu) {
  std::vector<MenuEntry> shown;
  for (const MenuEntry& entry : submenu.entries) {
    if (!on_desktop(entry.kind)) continue;
    const bool separator = entry.kind == MenuEntryKind::separator;
    if (separator && (shown.empty() || shown.back().kind == MenuEntryKind::separator)) continue;
    shown.push_back(entry);
  }
  if (!shown.empty() && shown.back().kind == MenuEntryKind::separator) shown.pop_back();
  return shown;
}

std::vector<std::optional<std::size_t>> desktop_mnemonics(const MenuModel& model) {
  std::vector<std::optional<std::size_t>> mnemonics(model.submenus.size());
  std::set<char> taken;
  for (std::size_t index = model.submenus.size(); index-- > 0;) {
    const std::string& title = model.submenus[index].title;
    for (std::size_t at = 0; at < title.size(); ++at) {
      if (url::is_ascii_alpha(title[at]) && taken.insert(url::ascii_lowercase(title[at])).second) {
        mnemonics[index] = at;
        break;
      }
    }
  }
  return mnemonics;
}

}  // namespace vornake::platform
