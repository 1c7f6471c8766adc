// Start-up: turns the build-time app address into the values the shell works with,
// assembles the application and runs its event loop. Every failure is a fatal stop.
#pragma once

#include <span>
#include <string_view>

namespace vornake {

// Runs the shell on the web app at `app_url`, opening other URLs with `launcher` (program,
// then fixed arguments). Never returns: the process ends inside the event loop, or by a
// fatal stop.
[[noreturn]] void run_shell(std::string_view app_url, std::span<const std::string_view> launcher);

}  // namespace vornake
