// The application's default menu bar and the rules it is built by: each entry kind's default
// title, key equivalent and native action, the mnemonic rule, and the about panel's metadata.
#pragma once

#include <expected>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/menu.h"

namespace vornake::integration {

// What the menu shows of the application's packaging.
struct MenuIdentity {
  std::string product_name{};
  std::string version{};
  // Neither is named by this product's packaging.
  std::optional<std::string> publisher{};
  std::optional<std::string> copyright{};
};

// Each "&&" becomes one "&"; every other "&" (a mnemonic marker) goes: "C&lose Window" shows
// as "Close Window", "a&&b" as "a&b".
std::string apply_mnemonic_rule(std::string_view title);

// The kind's title before the mnemonic rule. About, Hide and Quit end in `app_name`, which may
// be empty ("Quit ").
std::string default_title(platform::MenuEntryKind kind, std::string_view app_name);

enum class Modifier { command, shift, option, control, meta };

// A key equivalent from a modifier set and a key: Meta is folded into Command, and the key
// becomes its lower-case letter.
platform::KeyEquivalent key_equivalent(std::initializer_list<Modifier> modifiers, char key);

std::optional<platform::KeyEquivalent> default_key_equivalent(platform::MenuEntryKind kind);

// The AppKit selector the kind sends; empty for About (which runs the about panel itself),
// Services and the separator.
std::string_view native_action(platform::MenuEntryKind kind);

// Name and version always; the publisher as the one author, and the copyright, when the
// packaging names them.
platform::AboutMetadata about_metadata(const MenuIdentity& identity);

// The default menu bar: the application submenu (titled with the product name), File, Edit,
// View, Window (the windows menu) and Help (the help menu, empty). `running_name` is the name
// the system reports for the running application. Fails when the result is not a menu a
// backend can install (an identifier twice, an entry without a title, a key that is not a
// lower-case letter).
std::expected<platform::MenuModel, std::string> default_menu(const MenuIdentity& identity,
                                                             std::string_view running_name);

}  // namespace vornake::integration
