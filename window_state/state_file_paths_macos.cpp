// Where the window state file lives on macOS: Application Support, whatever XDG_CONFIG_HOME
// says.
#include "window_state/state_file.h"

namespace vornake::window_state {

std::filesystem::path configuration_directory(std::optional<std::string_view> /*xdg_config_home*/,
                                              const std::filesystem::path& home) {
  return macos_configuration_directory(home);
}

}  // namespace vornake::window_state
