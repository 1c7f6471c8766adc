// Where the window state file lives on Linux: the XDG configuration directory.
#include "window_state/state_file.h"

namespace vornake::window_state {

std::filesystem::path configuration_directory(
    std::optional<std::string_view> xdg_config_home_variable, const std::filesystem::path& home) {
  return linux_configuration_directory(xdg_config_home_variable, home);
}

}  // namespace vornake::window_state
