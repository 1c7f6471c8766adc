// Start-up: turns the build-time app address into the values the shell works with,
// assembles the application and runs its event loop. Every failure is a fatal stop.
#pragma once

#include <string_view>

namespace vornake {

// Never returns: the process ends inside the event loop, or by a fatal stop.
[[noreturn]] void run_shell(std::string_view app_url);

}  // namespace vornake
