// The spell checker's languages from the locale names GLib gives.
#include "platform/spelling_languages.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace vornake::platform {
namespace {

struct Case {
  std::string_view what;
  std::vector<std::string_view> names;
  std::vector<std::string> languages;
};

TEST(SpellingLanguages, TheLocalesLanguagesInOrderOrEnglish) {
  const Case cases[] = {
      {"LANG=de_DE.UTF-8@euro, every variant GLib adds",
       {"de_DE.UTF-8@euro", "de_DE@euro", "de.UTF-8@euro", "de@euro", "de_DE.UTF-8", "de_DE",
        "de.UTF-8", "de", "C"},
       {"de_DE", "de"}},
      {"LANGUAGE=fr_CA:en_GB, each language once and in its order",
       {"fr_CA", "fr", "en_GB", "en", "C"},
       {"fr_CA", "fr", "en_GB", "en"}},
      {"a language named twice keeps its first place",
       {"en_US", "de_DE", "en_US.UTF-8", "de_DE@euro", "C"},
       {"en_US", "de_DE"}},
      {"LANG=C.UTF-8", {"C.UTF-8", "C", "C"}, {"en_US"}},
      {"LC_ALL=POSIX", {"POSIX", "C"}, {"en_US"}},
      {"no locale at all", {"C"}, {"en_US"}},
      {"no names", {}, {"en_US"}},
      {"names with no language", {".UTF-8", "@euro", ""}, {"en_US"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(spelling_languages(c.names), c.languages) << c.what;
  }
}

}  // namespace
}  // namespace vornake::platform
