// Naming threads, and running work on a thread of its own with a given stack size.
#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <string>

namespace vornake {

// Names the calling thread (at most 15 bytes are kept on Linux).
void name_current_thread(const char* name);

// Runs `work` on a new thread named `name` with a stack of `stack_size` bytes and waits for
// it to finish. Fails, with the system's error text, only if the thread cannot be created.
std::expected<void, std::string> run_on_thread(const char* name, std::size_t stack_size,
                                               std::function<void()> work);

}  // namespace vornake
