#include "platform/gtk/sandbox_answer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

#include "support/child_process.h"
#include "support/descriptor.h"
#include "support/os_error.h"
#include "support/write_all.h"

namespace vornake::platform::gtk {

namespace {

// A file's whole text, not through a symbolic link at its end; nothing where it cannot be read.
std::optional<std::string> read_file(const std::filesystem::path& file) {
  const support::Descriptor descriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!descriptor.valid()) return std::nullopt;
  auto text = support::read_to_end(descriptor.get());
  if (!text) return std::nullopt;
  return std::move(*text);
}

// A file's whole text, or "?" where it cannot be read: a switch this kernel does not have, a
// security label without a security module to give it (reading fails then).
std::string text_of(const std::filesystem::path& file) { return read_file(file).value_or("?"); }

// What a symbolic link in /proc/self/ns names: the namespace, as "user:[4026531837]".
std::string link_of(const std::filesystem::path& link) {
  std::error_code error;
  const std::filesystem::path target = std::filesystem::read_symlink(link, error);
  return error ? "?" : target.string();
}

// The lines of /proc/self/status that say what the process may do besides its namespaces.
std::string restrictions() {
  std::istringstream status(text_of("/proc/self/status"));
  std::string kept;
  for (std::string line; std::getline(status, line);) {
    for (const std::string_view name :
         {"Seccomp:", "Seccomp_filters:", "NoNewPrivs:", "CapEff:", "CapBnd:"}) {
      if (line.starts_with(name)) kept += line + '\n';
    }
  }
  return kept;
}

std::string file_identity(const std::filesystem::path& file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) return "?";
  std::ostringstream identity;
  identity << status.st_dev << ' ' << status.st_ino << ' ' << status.st_size << ' '
           << status.st_mtim.tv_sec << '.' << status.st_mtim.tv_nsec << ' ' << std::oct
           << status.st_mode << std::dec << ' ' << status.st_uid;
  return identity.str();
}

}  // namespace

std::string sandbox_conditions(const std::filesystem::path& bubblewrap) {
  std::string conditions = "boot " + text_of("/proc/sys/kernel/random/boot_id");
  for (const char* kind : {"user", "mnt", "pid", "net", "uts", "ipc"}) {
    conditions += link_of(std::filesystem::path("/proc/self/ns") / kind) + '\n';
  }
  conditions += "uid " + std::to_string(::getuid()) + '\n';
  conditions += "label " + text_of("/proc/self/attr/current") + '\n';
  conditions += restrictions();
  for (const char* limit :
       {"user/max_user_namespaces", "user/max_mnt_namespaces", "user/max_pid_namespaces",
        "user/max_net_namespaces", "user/max_uts_namespaces", "kernel/unprivileged_userns_clone",
        "kernel/apparmor_restrict_unprivileged_userns"}) {
    conditions += std::string(limit) + ' ' + text_of(std::filesystem::path("/proc/sys") / limit);
  }
  conditions += bubblewrap.string() + ' ' + file_identity(bubblewrap) + '\n';
  return conditions;
}

bool take_bubblewrap_answer(const std::filesystem::path& file, std::string_view conditions) {
  const std::optional<std::string> said = read_file(file);
  ::unlink(file.c_str());
  return said == conditions;
}

std::expected<void, std::string> remember_bubblewrap_ran(const std::filesystem::path& file,
                                                         std::string_view conditions) {
  std::error_code directories;
  std::filesystem::create_directories(file.parent_path(), directories);
  if (directories) return std::unexpected(support::os_error_text(directories.value()));
  support::Descriptor descriptor(
      ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!descriptor.valid()) return std::unexpected(support::os_error_text(errno));
  int error = support::write_all(descriptor.get(), conditions);
  if (const int closed = descriptor.close(); error == 0) error = closed;
  if (error != 0) return std::unexpected(support::os_error_text(error));
  return {};
}

}  // namespace vornake::platform::gtk
