#include "support/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <utility>
#include <vector>

#include "support/os_error.h"

extern char** environ;

namespace vornake::support {

namespace {

// posix_spawn's file actions and attributes, released on every path.
class SpawnSetup {
 public:
  SpawnSetup() {
    ::posix_spawn_file_actions_init(&actions_);
    ::posix_spawnattr_init(&attributes_);
  }
  ~SpawnSetup() {
    ::posix_spawn_file_actions_destroy(&actions_);
    ::posix_spawnattr_destroy(&attributes_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // Standard input and output on the null device; standard error there too, or onto
  // `errors_to` when it is a descriptor. 0, or the error number.
  int prepare(int errors_to) {
    for (const auto& [descriptor, flags] :
         {std::pair{STDIN_FILENO, O_RDONLY}, {STDOUT_FILENO, O_WRONLY}}) {
      if (const int error =
              ::posix_spawn_file_actions_addopen(&actions_, descriptor, "/dev/null", flags, 0);
          error != 0) {
        return error;
      }
    }
    if (const int error =
            errors_to >= 0
                ? ::posix_spawn_file_actions_adddup2(&actions_, errors_to, STDERR_FILENO)
                : ::posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, "/dev/null",
                                                     O_WRONLY, 0);
        error != 0) {
      return error;
    }
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    if (const int error = ::posix_spawnattr_setsigdefault(&attributes_, &defaults); error != 0) {
      return error;
    }
    if (const int error = ::posix_spawnattr_setsigmask(&attributes_, &unblocked); error != 0) {
      return error;
    }
    return ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

}  // namespace

std::expected<Child, std::string> start_child(std::span<const std::string> command,
                                              ChildErrors errors) {
  // Both ends close on exec: the child gets the write end as its standard error only.
  std::array<int, 2> pipe_ends{-1, -1};
  if (errors == ChildErrors::capture && ::pipe2(pipe_ends.data(), O_CLOEXEC) != 0) {
    return std::unexpected(os_error_text(errno));
  }
  Descriptor read_end(pipe_ends[0]);
  const Descriptor write_end(pipe_ends[1]);

  SpawnSetup setup;
  if (const int error = setup.prepare(write_end.get()); error != 0) {
    return std::unexpected(os_error_text(error));
  }
  std::vector<char*> argv;
  argv.reserve(command.size() + 1);
  for (const std::string& element : command) argv.push_back(const_cast<char*>(element.c_str()));
  argv.push_back(nullptr);

  pid_t child = 0;
  if (const int error = ::posix_spawn(&child, argv.front(), setup.actions(), setup.attributes(),
                                      argv.data(), environ);
      error != 0) {
    return std::unexpected(os_error_text(error));
  }
  return Child{.pid = child, .errors = std::move(read_end)};
}

std::expected<int, std::string> wait_for_child(pid_t child) {
  int wait_status = 0;
  while (::waitpid(child, &wait_status, 0) == -1) {
    if (errno != EINTR) return std::unexpected(os_error_text(errno));
  }
  return wait_status;
}

std::expected<std::string, std::string> read_to_end(int descriptor) {
  std::string text;
  std::array<char, 4096> buffer{};
  for (;;) {
    const ssize_t read = ::read(descriptor, buffer.data(), buffer.size());
    if (read == 0) return text;
    if (read > 0) {
      text.append(buffer.data(), static_cast<std::size_t>(read));
    } else if (errno != EINTR) {
      return std::unexpected(os_error_text(errno));
    }
  }
}

std::string describe_ending(int wait_status) {
  std::string ending;
  if (WIFEXITED(wait_status)) {
    ending = "exit status " + std::to_string(WEXITSTATUS(wait_status));
  } else if (WIFSIGNALED(wait_status)) {
    ending = "signal " + std::to_string(WTERMSIG(wait_status));
  } else {
    ending = "an unexpected ending";
  }
  return ending + " (wait status " + std::to_string(wait_status) + ")";
}

}  // namespace vornake::support
