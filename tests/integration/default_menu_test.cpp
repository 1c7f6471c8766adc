// The default menu bar and the rules it is built by, and how desktops other than macOS show it.
#include "integration/default_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/desktop_menu.h"

namespace vornake::integration {
namespace {

using platform::DesktopShortcut;
using platform::KeyEquivalent;
using platform::MenuEntry;
using platform::MenuEntryKind;
using platform::MenuModel;
using platform::Submenu;

const MenuIdentity vornake{.product_name = "Vornake", .version = "0.1.0"};

MenuModel built(std::string_view running_name = "Vornake") {
  auto menu = default_menu(vornake, running_name);
  EXPECT_TRUE(menu.has_value()) << menu.error();
  return menu.value_or(MenuModel{});
}

// A submenu as its title and its entries' titles, a separator as "—".
using Shown = std::pair<std::string, std::vector<std::string>>;

std::vector<Shown> shown(const std::vector<Submenu>& submenus, bool on_desktop = false) {
  std::vector<Shown> bar;
  for (const Submenu& submenu : submenus) {
    std::vector<std::string> titles;
    for (const MenuEntry& entry :
         on_desktop ? platform::desktop_entries(submenu) : submenu.entries) {
      titles.push_back(entry.kind == MenuEntryKind::separator ? "—" : entry.title);
    }
    bar.emplace_back(submenu.title, std::move(titles));
  }
  return bar;
}

const MenuEntry& first_of_kind(const MenuModel& menu, MenuEntryKind kind) {
  for (const Submenu& submenu : menu.submenus) {
    for (const MenuEntry& entry : submenu.entries) {
      if (entry.kind == kind) return entry;
    }
  }
  static const MenuEntry none{};
  ADD_FAILURE() << "no entry of kind " << int(kind);
  return none;
}

TEST(DefaultMenu, TheBarItsSubmenusAndTheirEntriesInOrder) {
  const MenuModel menu = built();
  const std::vector<Shown> expected{
      {"Vornake",
       {"About Vornake", "—", "Services", "—", "Hide Vornake", "Hide Others", "—", "Quit Vornake"}},
      {"File", {"Close Window"}},
      {"Edit", {"Undo", "Redo", "—", "Cut", "Copy", "Paste", "Select All"}},
      {"View", {"Toggle Full Screen"}},
      {"Window", {"Minimize", "Zoom", "—", "Close Window"}},
      {"Help", {}},
  };
  EXPECT_EQ(shown(menu.submenus), expected);
  for (const Submenu& submenu : menu.submenus) {
    EXPECT_TRUE(submenu.enabled) << submenu.title;
    for (const MenuEntry& entry : submenu.entries) EXPECT_TRUE(entry.enabled) << entry.title;
  }
}

TEST(DefaultMenu, WindowAndHelpAreFoundByTheirIdentifiersAndTheOthersHaveTheirOwn) {
  const MenuModel menu = built();
  ASSERT_NE(menu.find(platform::windows_menu_identifier), nullptr);
  EXPECT_EQ(menu.find(platform::windows_menu_identifier)->title, "Window");
  ASSERT_NE(menu.find(platform::help_menu_identifier), nullptr);
  EXPECT_EQ(menu.find(platform::help_menu_identifier)->title, "Help");
  EXPECT_EQ(menu.find("no such menu"), nullptr);
  std::vector<std::string> identifiers;
  for (const Submenu& submenu : menu.submenus) identifiers.push_back(submenu.identifier);
  std::ranges::sort(identifiers);
  EXPECT_EQ(std::ranges::adjacent_find(identifiers), identifiers.end()) << "an identifier twice";
}

TEST(DefaultMenu, EveryKindHasItsKeyEquivalentAndNativeAction) {
  using enum Modifier;
  struct Case {
    MenuEntryKind kind;
    std::optional<KeyEquivalent> key;
    std::string action;
  };
  const std::vector<Case> cases{
      {MenuEntryKind::about, std::nullopt, ""},
      {MenuEntryKind::services, std::nullopt, ""},
      {MenuEntryKind::hide, key_equivalent({command}, 'h'), "hide:"},
      {MenuEntryKind::hide_others, key_equivalent({option, command}, 'h'),
       "hideOtherApplications:"},
      {MenuEntryKind::quit, key_equivalent({command}, 'q'), "terminate:"},
      {MenuEntryKind::close_window, key_equivalent({command}, 'w'), "performClose:"},
      {MenuEntryKind::undo, key_equivalent({command}, 'z'), "undo:"},
      {MenuEntryKind::redo, key_equivalent({shift, command}, 'z'), "redo:"},
      {MenuEntryKind::cut, key_equivalent({command}, 'x'), "cut:"},
      {MenuEntryKind::copy, key_equivalent({command}, 'c'), "copy:"},
      {MenuEntryKind::paste, key_equivalent({command}, 'v'), "paste:"},
      {MenuEntryKind::select_all, key_equivalent({command}, 'a'), "selectAll:"},
      {MenuEntryKind::toggle_full_screen, key_equivalent({control, command}, 'f'),
       "toggleFullScreen:"},
      {MenuEntryKind::minimize, key_equivalent({command}, 'm'), "performMiniaturize:"},
      {MenuEntryKind::zoom, std::nullopt, "performZoom:"},
  };
  const MenuModel menu = built();
  for (const Case& c : cases) {
    const MenuEntry& entry = first_of_kind(menu, c.kind);
    EXPECT_EQ(entry.key_equivalent, c.key) << entry.title;
    EXPECT_EQ(entry.native_action, c.action) << entry.title;
  }
  // Spelled out, the two that are easy to get wrong.
  EXPECT_EQ(first_of_kind(menu, MenuEntryKind::redo).key_equivalent,
            (KeyEquivalent{.modifiers = {.command = true, .shift = true}, .key = 'z'}));
  EXPECT_EQ(first_of_kind(menu, MenuEntryKind::toggle_full_screen).key_equivalent,
            (KeyEquivalent{.modifiers = {.command = true, .control = true}, .key = 'f'}));
}

TEST(DefaultMenu, BothCloseWindowEntriesAreTheSameAction) {
  const MenuModel menu = built();
  const MenuEntry& in_file = menu.submenus[1].entries[0];
  const MenuEntry& in_window = menu.submenus[4].entries[3];
  EXPECT_EQ(in_file.kind, MenuEntryKind::close_window);
  EXPECT_EQ(in_file, in_window);
}

TEST(DefaultMenu, MetaIsCommandAndTheKeyIsLowerCase) {
  using enum Modifier;
  EXPECT_EQ(key_equivalent({meta, shift}, 'Z'),
            (platform::KeyEquivalent{.modifiers = {.command = true, .shift = true}, .key = 'z'}));
  // Every upper-case letter becomes its lower-case one; the characters either side of the
  // upper-case range, lower-case letters and digits stay as they are.
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    EXPECT_EQ(key_equivalent({command}, letter).key, letter - 'A' + 'a') << letter;
  }
  for (const char kept : {'@', '[', '`', '{', 'a', 'm', 'z', '0', '9'}) {
    EXPECT_EQ(key_equivalent({command}, kept).key, kept) << kept;
  }
}

TEST(DefaultMenu, TheMnemonicRule) {
  for (const auto& [title, expected] : std::vector<std::pair<std::string, std::string>>{
           {"C&lose Window", "Close Window"},
           {"Select &All", "Select All"},
           {"a&&b", "a&b"},
           {"&&&x&", "&x"},
           {"&&&&", "&&"},
           {"Zoom", "Zoom"},
       }) {
    EXPECT_EQ(apply_mnemonic_rule(title), expected) << title;
  }
}

TEST(DefaultMenu, TheApplicationsNameInThreeTitlesAndTheProductNameOnTheSubmenu) {
  for (const auto& [running_name, about, hide, quit] :
       std::vector<std::tuple<std::string, std::string, std::string, std::string>>{
           {"Vornake", "About Vornake", "Hide Vornake", "Quit Vornake"},
           {"", "About ", "Hide ", "Quit "},
       }) {
    const MenuModel menu = built(running_name);
    EXPECT_EQ(first_of_kind(menu, MenuEntryKind::about).title, about);
    EXPECT_EQ(first_of_kind(menu, MenuEntryKind::hide).title, hide);
    EXPECT_EQ(first_of_kind(menu, MenuEntryKind::quit).title, quit);
    EXPECT_EQ(menu.submenus.front().title, "Vornake");
  }
}

TEST(DefaultMenu, TheAboutPanelGetsNameAndVersionOnly) {
  const MenuModel menu = built();
  EXPECT_EQ(first_of_kind(menu, MenuEntryKind::about).about,
            (platform::AboutMetadata{.name = "Vornake", .version = "0.1.0"}));
  for (const Submenu& submenu : menu.submenus) {
    for (const MenuEntry& entry : submenu.entries) {
      if (entry.kind != MenuEntryKind::about) {
        EXPECT_EQ(entry.about, std::nullopt) << entry.title;
      }
    }
  }
  // Packaging that named a publisher and a copyright would pass them on too.
  const platform::AboutMetadata named = about_metadata({.product_name = "Vornake",
                                                        .version = "0.1.0",
                                                        .publisher = "Vornake Ltd",
                                                        .copyright = "© 2026 Vornake Ltd"});
  EXPECT_EQ(named.authors, std::vector<std::string>{"Vornake Ltd"});
  EXPECT_EQ(named.copyright, "© 2026 Vornake Ltd");
}

TEST(DesktopMenu, EntriesWithoutACounterpartAndTheSeparatorsTheyLeaveGo) {
  const std::vector<Shown> expected{
      {"Vornake", {"About Vornake", "—", "Quit Vornake"}},
      {"File", {"Close Window"}},
      {"Edit", {"Undo", "Redo", "—", "Cut", "Copy", "Paste", "Select All"}},
      {"View", {"Toggle Full Screen"}},
      {"Window", {"Minimize", "Zoom", "—", "Close Window"}},
      {"Help", {}},
  };
  EXPECT_EQ(shown(built().submenus, true), expected);
  const Submenu only_separators{.title = "x",
                                .entries = {{.kind = MenuEntryKind::separator},
                                            {.kind = MenuEntryKind::hide},
                                            {.kind = MenuEntryKind::separator}}};
  EXPECT_TRUE(platform::desktop_entries(only_separators).empty());
}

// Each title shown with its mnemonic underlined, as "_" before the letter.
std::vector<std::string> underlined(const MenuModel& menu) {
  std::vector<std::string> titles;
  const auto mnemonics = platform::desktop_mnemonics(menu);
  for (std::size_t index = 0; index < menu.submenus.size(); ++index) {
    const std::string& title = menu.submenus[index].title;
    const auto mnemonic = mnemonics.at(index);
    titles.push_back(mnemonic ? title.substr(0, *mnemonic) + "_" + title.substr(*mnemonic) : title);
  }
  return titles;
}

MenuModel bar_of(std::vector<std::string> titles) {
  MenuModel menu;
  for (std::string& title : titles) menu.submenus.push_back({.title = std::move(title)});
  return menu;
}

TEST(DesktopMenu, EachTitleTakesItsFirstLetterThatNoMenuToItsRightHasTaken) {
  EXPECT_EQ(underlined(built()),
            (std::vector<std::string>{"V_ornake", "_File", "_Edit", "_View", "_Window", "_Help"}));
  for (const auto& [titles, expected] :
       std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>>{
           // Letters are taken whatever their case; what is not a letter is passed over.
           {{"édit 2", "Edit"}, {"é_dit 2", "_Edit"}},
           // A title whose letters are all taken has no mnemonic.
           {{"Ab", "ba", "B"}, {"Ab", "b_a", "_B"}},
           {{"", "Help"}, {"", "_Help"}},
       }) {
    EXPECT_EQ(underlined(bar_of(titles)), expected);
  }
}

TEST(DesktopMenu, ShortcutsFollowGnomeConventions) {
  const MenuModel menu = built();
  const auto ctrl = [](std::string key, bool shift = false) {
    return DesktopShortcut{.control = true, .shift = shift, .key = std::move(key)};
  };
  for (const auto& [kind, expected] :
       std::vector<std::pair<MenuEntryKind, std::optional<DesktopShortcut>>>{
           {MenuEntryKind::about, std::nullopt},
           {MenuEntryKind::quit, ctrl("q")},
           {MenuEntryKind::close_window, ctrl("w")},
           {MenuEntryKind::undo, ctrl("z")},
           {MenuEntryKind::redo, ctrl("z", true)},
           {MenuEntryKind::cut, ctrl("x")},
           {MenuEntryKind::copy, ctrl("c")},
           {MenuEntryKind::paste, ctrl("v")},
           {MenuEntryKind::select_all, ctrl("a")},
           {MenuEntryKind::toggle_full_screen, DesktopShortcut{.key = "F11"}},
           {MenuEntryKind::minimize, ctrl("m")},
           {MenuEntryKind::zoom, std::nullopt},
       }) {
    EXPECT_EQ(platform::desktop_shortcut(first_of_kind(menu, kind)), expected) << int(kind);
  }
  // Key equivalents of other modifier sets, on an entry that has a counterpart: Control
  // alone stays Control, and no modifier is added.
  using enum Modifier;
  for (const auto& [equivalent, expected] :
       std::vector<std::pair<platform::KeyEquivalent, DesktopShortcut>>{
           {key_equivalent({option, command}, 'h'),
            DesktopShortcut{.control = true, .alt = true, .key = "h"}},
           {key_equivalent({control}, 'k'), ctrl("k")},
           {key_equivalent({control, shift}, 'k'), ctrl("k", true)},
           {key_equivalent({control, command}, 'k'), ctrl("k")},
           {key_equivalent({shift}, 'k'), DesktopShortcut{.shift = true, .key = "k"}},
           {key_equivalent({option}, 'k'), DesktopShortcut{.alt = true, .key = "k"}},
       }) {
    EXPECT_EQ(
        platform::desktop_shortcut({.kind = MenuEntryKind::copy, .key_equivalent = equivalent}),
        expected)
        << expected.key << expected.control << expected.shift << expected.alt;
  }
}

}  // namespace
}  // namespace vornake::integration
