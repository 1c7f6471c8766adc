// The window state file: where it lives, the exact text that is written, what is accepted
// on reading, and loading and storing it.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "window_state/record.h"

namespace vornake::window_state {

// --- Where the file lives -----------------------------------------------------------------
// Pure functions of what the environment and the user database say; resolve_paths asks
// them afresh on every call.

// `HOME` when set and not empty, else the user database's home directory when not empty.
std::optional<std::filesystem::path> home_directory(
    std::optional<std::string_view> home_variable,
    std::optional<std::string_view> user_database_home);

// macOS: HOME/Library/Application Support.
std::filesystem::path macos_configuration_directory(const std::filesystem::path& home);

// Linux: XDG_CONFIG_HOME when set and absolute, else HOME/.config.
std::filesystem::path linux_configuration_directory(
    std::optional<std::string_view> xdg_config_home_variable, const std::filesystem::path& home);

// This system's rule of the two above (macOS ignores XDG_CONFIG_HOME). Defined per platform,
// in state_file_paths_linux.cpp and state_file_paths_macos.cpp.
std::filesystem::path configuration_directory(
    std::optional<std::string_view> xdg_config_home_variable, const std::filesystem::path& home);

struct Paths {
  std::filesystem::path application_directory;  // configuration directory / identifier
  std::filesystem::path file;                   // application_directory / file name
};

// Resolves the paths on this system from the current environment and user database; nullopt
// when the home directory cannot be determined.
std::optional<Paths> resolve_paths(std::string_view identifier, std::string_view file_name);

// --- The text ------------------------------------------------------------------------------

// The written form: two-space layout, keys in record order, no final line feed; "{}" when
// the cache is empty. Bytes of a label that are not UTF-8 are written as U+FFFD, so that
// the text always reads back; every UTF-8 label reads back as it was.
std::string render(const StateCache& cache);

// The accepted form on reading; nullopt when the text is invalid in any way (a byte-order
// mark included). "-0" reads as 0.
std::optional<StateCache> parse(std::string_view text);

// --- The file ------------------------------------------------------------------------------

// Never fails and never changes the file: a missing, unreadable or invalid file, or an
// unknown home directory, yields an empty cache.
StateCache load(std::string_view identifier, std::string_view file_name);

// Creates the application directory chain and replaces the file atomically (a temporary
// file in the same folder, renamed over it), so that the file is always either the old or
// the new content; a replaced file keeps its permissions. Fails with the operating system's
// description of the failure, "<text> (os error N)", leaving no temporary file behind.
// Nothing is flushed to stable storage.
std::expected<void, std::string> store(const Paths& paths, const StateCache& cache);

}  // namespace vornake::window_state
