#include "integration/default_menu.h"

#include <set>
#include <utility>
#include <vector>

#include "support/replace_all.h"

namespace vornake::integration {

namespace {

using platform::MenuEntry;
using platform::MenuEntryKind;
using platform::Submenu;

MenuEntry entry(MenuEntryKind kind, std::string_view app_name) {
  return {
      .kind = kind,
      .title = apply_mnemonic_rule(default_title(kind, app_name)),
      .key_equivalent = default_key_equivalent(kind),
      .native_action = std::string(native_action(kind)),
  };
}

// Every check a backend relies on when it installs the menu.
std::expected<void, std::string> check_installable(const platform::MenuModel& menu) {
  std::set<std::string_view> identifiers;
  for (const Submenu& submenu : menu.submenus) {
    if (!identifiers.insert(submenu.identifier).second) {
      return std::unexpected("the submenu identifier \"" + submenu.identifier + "\" is used twice");
    }
    for (const MenuEntry& item : submenu.entries) {
      if (item.kind != MenuEntryKind::separator && item.title.empty()) {
        return std::unexpected("an entry of the menu \"" + submenu.title + "\" has no title");
      }
      if (item.key_equivalent &&
          !(item.key_equivalent->key >= 'a' && item.key_equivalent->key <= 'z')) {
        return std::unexpected("the entry \"" + item.title +
                               "\" has a key equivalent that is not a lower-case letter");
      }
    }
  }
  return {};
}

}  // namespace

std::string apply_mnemonic_rule(std::string_view title) {
  constexpr std::string_view placeholder = "[~~]";
  std::string shown(title);
  support::replace_all(shown, "&&", placeholder);
  std::erase(shown, '&');
  support::replace_all(shown, placeholder, "&");
  return shown;
}

std::string default_title(MenuEntryKind kind, std::string_view app_name) {
  switch (kind) {
    case MenuEntryKind::about: return "About " + std::string(app_name);
    case MenuEntryKind::services: return "Services";
    case MenuEntryKind::hide: return "Hide " + std::string(app_name);
    case MenuEntryKind::hide_others: return "Hide Others";
    case MenuEntryKind::quit: return "Quit " + std::string(app_name);
    case MenuEntryKind::close_window: return "C&lose Window";
    case MenuEntryKind::undo: return "Undo";
    case MenuEntryKind::redo: return "Redo";
    case MenuEntryKind::cut: return "Cu&t";
    case MenuEntryKind::copy: return "&Copy";
    case MenuEntryKind::paste: return "&Paste";
    case MenuEntryKind::select_all: return "Select &All";
    case MenuEntryKind::toggle_full_screen: return "Toggle Full Screen";
    case MenuEntryKind::minimize: return "&Minimize";
    case MenuEntryKind::zoom: return "Zoom";
    case MenuEntryKind::separator: break;
  }
  return "";
}

platform::KeyEquivalent key_equivalent(std::initializer_list<Modifier> modifiers, char key) {
  platform::KeyEquivalent equivalent{.key = key >= 'A' && key <= 'Z' ? char(key - 'A' + 'a') : key};
  for (const Modifier modifier : modifiers) {
    switch (modifier) {
      case Modifier::command:
      case Modifier::meta: equivalent.modifiers.command = true; break;
      case Modifier::shift: equivalent.modifiers.shift = true; break;
      case Modifier::option: equivalent.modifiers.option = true; break;
      case Modifier::control: equivalent.modifiers.control = true; break;
    }
  }
  return equivalent;
}

std::optional<platform::KeyEquivalent> default_key_equivalent(MenuEntryKind kind) {
  using enum Modifier;
  switch (kind) {
    case MenuEntryKind::hide: return key_equivalent({command}, 'h');
    case MenuEntryKind::hide_others: return key_equivalent({option, command}, 'h');
    case MenuEntryKind::quit: return key_equivalent({command}, 'q');
    case MenuEntryKind::close_window: return key_equivalent({command}, 'w');
    case MenuEntryKind::undo: return key_equivalent({command}, 'z');
    case MenuEntryKind::redo: return key_equivalent({shift, command}, 'z');
    case MenuEntryKind::cut: return key_equivalent({command}, 'x');
    case MenuEntryKind::copy: return key_equivalent({command}, 'c');
    case MenuEntryKind::paste: return key_equivalent({command}, 'v');
    case MenuEntryKind::select_all: return key_equivalent({command}, 'a');
    case MenuEntryKind::toggle_full_screen: return key_equivalent({control, command}, 'f');
    case MenuEntryKind::minimize: return key_equivalent({command}, 'm');
    case MenuEntryKind::about:
    case MenuEntryKind::services:
    case MenuEntryKind::zoom:
    case MenuEntryKind::separator: break;
  }
  return std::nullopt;
}

std::string_view native_action(MenuEntryKind kind) {
  switch (kind) {
    case MenuEntryKind::hide: return "hide:";
    case MenuEntryKind::hide_others: return "hideOtherApplications:";
    case MenuEntryKind::quit: return "terminate:";
    case MenuEntryKind::close_window: return "performClose:";
    case MenuEntryKind::undo: return "undo:";
    case MenuEntryKind::redo: return "redo:";
    case MenuEntryKind::cut: return "cut:";
    case MenuEntryKind::copy: return "copy:";
    case MenuEntryKind::paste: return "paste:";
    case MenuEntryKind::select_all: return "selectAll:";
    case MenuEntryKind::toggle_full_screen: return "toggleFullScreen:";
    case MenuEntryKind::minimize: return "performMiniaturize:";
    case MenuEntryKind::zoom: return "performZoom:";
    case MenuEntryKind::about:
    case MenuEntryKind::services:
    case MenuEntryKind::separator: break;
  }
  return "";
}

platform::AboutMetadata about_metadata(const MenuIdentity& identity) {
  platform::AboutMetadata about{.name = identity.product_name, .version = identity.version};
  if (identity.publisher) about.authors = std::vector<std::string>{*identity.publisher};
  about.copyright = identity.copyright;
  return about;
}

std::expected<platform::MenuModel, std::string> default_menu(const MenuIdentity& identity,
                                                             std::string_view running_name) {
  using enum MenuEntryKind;
  const auto entries = [running_name](std::initializer_list<MenuEntryKind> kinds) {
    std::vector<MenuEntry> made;
    for (const MenuEntryKind kind : kinds) made.push_back(entry(kind, running_name));
    return made;
  };
  // Created in the order Window, Help, application, File, Edit, View; the submenus without a
  // role are numbered in that order.
  int unnamed = 0;
  const auto generated_identifier = [&unnamed] {
    return "com.vornake.menu." + std::to_string(++unnamed);
  };
  Submenu window{.identifier = std::string(platform::windows_menu_identifier),
                 .title = "Window",
                 .entries = entries({minimize, zoom, separator, close_window})};
  Submenu help{.identifier = std::string(platform::help_menu_identifier), .title = "Help"};
  Submenu application{.identifier = generated_identifier(),
                      .title = identity.product_name,
                      .entries = entries({about, separator, services, separator, hide, hide_others,
                                          separator, quit})};
  application.entries.front().about = about_metadata(identity);
  Submenu file{
      .identifier = generated_identifier(), .title = "File", .entries = entries({close_window})};
  Submenu edit{.identifier = generated_identifier(),
               .title = "Edit",
               .entries = entries({undo, redo, separator, cut, copy, paste, select_all})};
  Submenu view{.identifier = generated_identifier(),
               .title = "View",
               .entries = entries({toggle_full_screen})};

  platform::MenuModel menu{.submenus = {std::move(application), std::move(file), std::move(edit),
                                        std::move(view), std::move(window), std::move(help)}};
  if (auto installable = check_installable(menu); !installable) {
    return std::unexpected(installable.error());
  }
  return menu;
}

}  // namespace vornake::integration
