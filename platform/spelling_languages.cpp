#include "platform/spelling_languages.h"

#include <algorithm>

namespace vornake::platform {

namespace {

// A locale name is language[_territory][.codeset][@modifier]; a dictionary is named by the
// language and territory alone.
std::string_view language_of(std::string_view name) {
  return name.substr(0, name.find_first_of(".@"));
}

}  // namespace

std::vector<std::string> spelling_languages(std::span<const std::string_view> names) {
  std::vector<std::string> languages;
  for (const std::string_view name : names) {
    const std::string_view language = language_of(name);
    if (language.empty() || language == "C" || language == "POSIX") continue;
    if (std::ranges::find(languages, language) != languages.end()) continue;
    languages.emplace_back(language);
  }
  if (languages.empty()) languages.emplace_back(fallback_spelling_language);
  return languages;
}

}  // namespace vornake::platform
