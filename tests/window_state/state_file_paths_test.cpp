// Where the window state file lives.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "tests/window_state/state_file_fixture.h"
#include "window_state/state_file.h"

namespace vornake::window_state {
namespace {

using std::filesystem::path;

// Checks how the directory of the window state file is chosen, first with every input passed as an
// argument, then through the process environment. The fixture test sets HOME and XDG_CONFIG_HOME,
// calls resolve_paths and compares the result with a path put together by home_directory and
// configuration_directory. It therefore shows that resolve_paths combines these rules, while the
// tables before it check the home rule and both platform rules themselves.
TEST(StateFilePaths, HomeDirectory) {
  struct Case {
    std::optional<std::string_view> home_variable;
    std::optional<std::string_view> user_database_home;
    std::optional<path> expected;
  };
  const Case cases[] = {
      {"/home/ann", "/users/ann", "/home/ann"},
      {"/home/ann", std::nullopt, "/home/ann"},
      {"", "/users/ann", "/users/ann"},
      {std::nullopt, "/users/ann", "/users/ann"},
      {"", "", std::nullopt},
      {std::nullopt, "", std::nullopt},
      {"", std::nullopt, std::nullopt},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(home_directory(c.home_variable, c.user_database_home), c.expected)
        << c.home_variable.value_or("(unset)") << ", "
        << c.user_database_home.value_or("(no entry)");
  }
}

TEST(StateFilePaths, ConfigurationDirectory) {
  EXPECT_EQ(macos_configuration_directory("/Users/ann"), "/Users/ann/Library/Application Support");

  struct Case {
    std::optional<std::string_view> xdg_config_home;
    path expected;
  };
  // Only a value that starts with a slash is taken. "~/config" does not, so it gives
  // /home/ann/.config just as an unset variable does.
  const Case cases[] = {
      {std::nullopt, "/home/ann/.config"},
      {"", "/home/ann/.config"},
      {"config", "/home/ann/.config"},
      {"./config", "/home/ann/.config"},
      {"~/config", "/home/ann/.config"},
      {"/srv/config", "/srv/config"},
      {"/", "/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(linux_configuration_directory(c.xdg_config_home, "/home/ann"), c.expected)
        << c.xdg_config_home.value_or("(unset)");
  }
}

class ResolvePathsTest : public StateFileTest {
 protected:
  // With no variable passed, the user database is the only source. A user without an entry, or
  // with an empty pw_dir, gives nullopt.
  static std::optional<path> user_database_home() {
    const passwd* entry = ::getpwuid(::getuid());
    return home_directory(std::nullopt, entry == nullptr
                                            ? std::nullopt
                                            : std::optional<std::string_view>(entry->pw_dir));
  }
};

TEST_F(ResolvePathsTest, FollowsTheEnvironmentOnEveryCall) {
  struct Case {
    std::optional<std::string_view> home;
    std::optional<std::string_view> xdg_config_home;
  };
  // The second row changes both variables, so an answer kept from the first call would fail there.
  const Case cases[] = {
      {"/home/ann", std::nullopt}, {"/home/bob", "/srv/config"},  {"/home/bob", "relative"},
      {"", std::nullopt},          {std::nullopt, "/srv/config"},
  };
  for (const auto& c : cases) {
    set_environment("HOME", c.home);
    set_environment("XDG_CONFIG_HOME", c.xdg_config_home);
    const auto home =
        c.home && !c.home->empty() ? std::optional<path>(*c.home) : user_database_home();
    const auto paths = resolve_paths("com.vornake.test", ".window-state.json");
    // A mismatch has to end the test here, because *home is read below and must hold a value
    // whenever paths does.
    ASSERT_EQ(paths.has_value(), home.has_value()) << c.home.value_or("(unset)");
    if (!paths) continue;
    const path directory = configuration_directory(c.xdg_config_home, *home) / "com.vornake.test";
    EXPECT_EQ(paths->application_directory, directory) << c.home.value_or("(unset)");
    EXPECT_EQ(paths->file, directory / ".window-state.json") << c.home.value_or("(unset)");
  }
}

}  // namespace
}  // namespace vornake::window_state
