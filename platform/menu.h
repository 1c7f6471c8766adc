// The application menu as the backends read it: submenus of predefined entries, each with its
// title as shown, key equivalent and native action. Built by portable code (the default menu);
// a backend renders it as its platform's menu bar and shortcuts.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"

namespace vornake::platform {

// What an entry does; each kind is one of the system's predefined actions.
enum class MenuEntryKind {
  about,
  services,
  hide,
  hide_others,
  quit,
  close_window,
  undo,
  redo,
  cut,
  copy,
  paste,
  select_all,
  toggle_full_screen,
  minimize,
  zoom,
  separator,
};

// The modifier set of a key equivalent, named as on macOS (Meta is folded into Command).
struct MenuModifiers {
  bool command = false;
  bool shift = false;
  bool option = false;
  bool control = false;

  bool operator==(const MenuModifiers&) const = default;
};

struct KeyEquivalent {
  MenuModifiers modifiers{};
  // The lower-case letter the menu item takes as its key.
  char key = 0;

  bool operator==(const KeyEquivalent&) const = default;
};

struct AboutIcon {
  int width = 0;
  int height = 0;
  // RGBA, 8 bits per channel, rows top to bottom.
  std::vector<std::uint8_t> rgba{};

  bool operator==(const AboutIcon&) const = default;
};

// What the about panel is given; absent fields leave the system's defaults.
struct AboutMetadata {
  std::optional<std::string> name{};
  std::optional<std::string> version{};
  std::optional<std::string> short_version{};
  std::optional<std::vector<std::string>> authors{};
  std::optional<std::string> comments{};
  std::optional<std::string> copyright{};
  std::optional<std::string> license{};
  std::optional<std::string> website{};
  std::optional<std::string> website_label{};
  std::optional<std::string> credits{};
  std::optional<AboutIcon> icon{};

  bool operator==(const AboutMetadata&) const = default;
};

struct MenuEntry {
  MenuEntryKind kind = MenuEntryKind::separator;
  // As the user sees it (mnemonic markers already resolved); empty for a separator.
  std::string title{};
  bool enabled = true;
  std::optional<KeyEquivalent> key_equivalent{};
  // The AppKit action it sends along the responder chain (a selector such as "copy:"); empty
  // for an entry that sends none.
  std::string native_action{};
  // About only.
  std::optional<AboutMetadata> about{};

  bool operator==(const MenuEntry&) const = default;
};

// The identifiers by which a backend finds the submenus with a role.
inline constexpr std::string_view windows_menu_identifier = "com.vornake.menu.window";
inline constexpr std::string_view help_menu_identifier = "com.vornake.menu.help";

struct Submenu {
  std::string identifier{};
  std::string title{};
  bool enabled = true;
  std::vector<MenuEntry> entries{};

  bool operator==(const Submenu&) const = default;
};

// The menu bar, left to right.
struct MenuModel {
  std::vector<Submenu> submenus{};

  // The submenu with `identifier`; none when there is no such submenu.
  const Submenu* find(std::string_view identifier) const;
};

// Builds the application's menu while the application is assembled, given the name the
// system reports for the running application (empty when it reports none). An error ends
// start-up.
using MenuBuilder = std::function<std::expected<MenuModel, Error>(std::string_view running_name)>;

}  // namespace vornake::platform
