// Loading the window state file, and storing it by writing a temporary file beside it and
// renaming that over it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "support/descriptor.h"
#include "support/os_error.h"
#include "support/write_all.h"
#include "window_state/state_file.h"

namespace vornake::window_state {

namespace {

using support::Descriptor;

// The whole content of `file` when it is a regular file that can be read.
std::optional<std::string> read_file(const std::filesystem::path& file) {
  // Non-blocking, so that a FIFO in the file's place cannot stop start-up.
  const Descriptor descriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat status {};
  if (!descriptor.valid() || ::fstat(descriptor.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return std::nullopt;
  }
  std::string text;
  char buffer[16384];
  while (true) {
    const ssize_t count = ::read(descriptor.get(), buffer, sizeof buffer);
    if (count == 0) return text;
    if (count < 0 && errno != EINTR) return std::nullopt;
    if (count > 0) text.append(buffer, static_cast<std::size_t>(count));
  }
}

// Creates a file beside `file` under a name no file has yet (read and write for everyone,
// less the file-creation mask), and puts its path in `created`: the descriptor, or -1 with
// errno set.
int create_beside(const std::filesystem::path& file, std::filesystem::path& created) {
  // The process id keeps other processes' names apart; the counter, names of this process or
  // left behind by an ended one with the same id.
  constexpr int attempts = 100;
  const std::string prefix = file.string() + "." + std::to_string(::getpid()) + ".";
  for (int attempt = 0; attempt < attempts; ++attempt) {
    created = prefix + std::to_string(attempt) + ".tmp";
    const int descriptor = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  return -1;
}

// Gives the new file the permissions of the file it replaces, as replacing the content in
// place would keep them: 0, or the error number of the failure.
int keep_permissions(const Descriptor& descriptor, const std::filesystem::path& file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return 0;
  return ::fchmod(descriptor.get(), status.st_mode & 07777) == 0 ? 0 : errno;
}

}  // namespace

StateCache load(std::string_view identifier, std::string_view file_name) {
  const auto paths = resolve_paths(identifier, file_name);
  if (!paths) return {};
  const auto text = read_file(paths->file);
  if (!text) return {};
  return parse(*text).value_or(StateCache{});
}

std::expected<void, std::string> store(const Paths& paths, const StateCache& cache) {
  // New directories get 0777 less the file-creation mask; existing ones are left as they are.
  std::error_code directories;
  std::filesystem::create_directories(paths.application_directory, directories);
  if (directories) return std::unexpected(support::os_error_text(directories.value()));

  const std::string text = render(cache);
  std::filesystem::path temporary;
  Descriptor descriptor(create_beside(paths.file, temporary));
  if (!descriptor.valid()) return std::unexpected(support::os_error_text(errno));
  int error = keep_permissions(descriptor, paths.file);
  if (error == 0) error = support::write_all(descriptor.get(), text);
  if (const int closed = descriptor.close(); error == 0) error = closed;
  if (error == 0 && ::rename(temporary.c_str(), paths.file.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return std::unexpected(support::os_error_text(error));
  }
  return {};
}

}  // namespace vornake::window_state
