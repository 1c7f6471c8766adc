// Bubblewrap's answer kept for later starts: asking it costs every start a process and new
// namespaces on the way to the first load, and the answer stays the same as long as what it
// depends on does.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace vornake::platform::gtk {

// What bubblewrap's answer depends on, as text: this boot of the kernel; the process's
// namespaces, user, security label, seccomp state and capabilities; the kernel's limits and
// switches for new namespaces; and the `bubblewrap` file itself. What cannot be read is part of
// the text as such.
std::string sandbox_conditions(const std::filesystem::path& bubblewrap);

// Whether `file` says that bubblewrap ran under `conditions`. The file is removed whatever it
// says: only a start whose web process then runs in the sandbox writes it again
// (remember_bubblewrap_ran), so a start that fails on the sandbox leaves nothing behind that
// would skip the question the next time.
bool take_bubblewrap_answer(const std::filesystem::path& file, std::string_view conditions);

// Writes that bubblewrap ran under `conditions` to `file`, readable by the user alone, making
// its folder if needed; the error says why it could not.
std::expected<void, std::string> remember_bubblewrap_ran(const std::filesystem::path& file,
                                                         std::string_view conditions);

}  // namespace vornake::platform::gtk
