// The shell's build-time configuration, set through CMake cache variables; the definitions
// are generated into the build tree, one set per shell executable.
#pragma once

#include <span>
#include <string_view>

namespace vornake::build_config {

// The web app's address.
extern const std::string_view app_url;
// The system browser launcher: the program, then fixed arguments; the URL is appended.
extern const std::span<const std::string_view> launcher;

}  // namespace vornake::build_config
