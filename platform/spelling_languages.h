// The languages the web view's spell checker uses, from the user's locale, on desktops whose
// web view is told them (WebKitGTK; WebKit on macOS follows the system's own setting).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vornake::platform {

// What the spell checker falls back to when the locale names no language it has a dictionary
// for: American English, whose dictionary Debian's enchant library depends on first.
inline constexpr std::string_view fallback_spelling_language = "en_US";

// The spell checking languages for the locale names `names`, most wanted first, as GLib's
// g_get_language_names gives them (from LANGUAGE, LC_ALL, LC_MESSAGES or LANG, each name
// followed by its less specific variants, and "C" last): each name without its codeset and
// modifier ("de_DE.UTF-8@euro" is "de_DE"), without "C" and "POSIX", each language once. When
// that leaves none, the fallback alone.
std::vector<std::string> spelling_languages(std::span<const std::string_view> names);

}  // namespace vornake::platform
