// Where the window state file lives.
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "window_state/state_file.h"

namespace vornake::window_state {

namespace {

// A variable set to nothing comes back as an empty view, not nullopt, so callers decide what empty
// means. The view points into the environment itself and is valid only until that variable
// changes.
std::optional<std::string_view> environment_variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return value;
}

// The home directory the user database records for the current user id.
std::optional<std::string> home_in_user_database() {
  constexpr std::size_t largest_buffer = std::size_t{1} << 20;
  const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
  passwd entry{};
  passwd* found = nullptr;
  int error = 0;
  // ERANGE means the entry did not fit, so the buffer doubles and the call repeats: from 1024
  // bytes, ten doublings reach the 1 MiB limit, where one last try is made.
  while ((error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) ==
             ERANGE &&
         buffer.size() < largest_buffer) {
    buffer.resize(buffer.size() * 2);
  }
  // A user id without an entry gives error 0 and a null `found`, so both are checked.
  if (error != 0 || found == nullptr || found->pw_dir == nullptr) return std::nullopt;
  // pw_dir points into `buffer`, which ends with this function, hence the copy.
  return std::string(found->pw_dir);
}

}  // namespace

std::optional<std::filesystem::path> home_directory(
    std::optional<std::string_view> home_variable,
    std::optional<std::string_view> user_database_home) {
  for (const auto& candidate : {home_variable, user_database_home}) {
    if (candidate && !candidate->empty()) return std::filesystem::path(*candidate);
  }
  return std::nullopt;
}

std::filesystem::path macos_configuration_directory(const std::filesystem::path& home) {
  return home / "Library" / "Application Support";
}

std::filesystem::path linux_configuration_directory(
    std::optional<std::string_view> xdg_config_home_variable, const std::filesystem::path& home) {
  if (xdg_config_home_variable) {
    std::filesystem::path configured(*xdg_config_home_variable);
    // An empty or relative value falls through to the default: "conf" with home /home/u gives
    // /home/u/.config.
    if (configured.is_absolute()) return configured;
  }
  return home / ".config";
}

std::optional<Paths> resolve_paths(std::string_view identifier, std::string_view file_name) {
  // The user database is asked only when HOME does not give the home directory.
  auto home = home_directory(environment_variable("HOME"), std::nullopt);
  // The temporary string outlives the call, and the returned path holds its own copy.
  if (!home) home = home_directory(std::nullopt, home_in_user_database());
  if (!home) return std::nullopt;
  const std::filesystem::path configuration =
      configuration_directory(environment_variable("XDG_CONFIG_HOME"), *home);
  Paths paths{.application_directory = configuration / identifier, .file = {}};
  paths.file = paths.application_directory / file_name;
  return paths;
}

}  // namespace vornake::window_state
