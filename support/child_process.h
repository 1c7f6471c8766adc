// Programs started as child processes with posix_spawn: the child shares this process's memory
// until its program runs, so starting one costs the same however large this process has grown
// (a fork would first copy its page tables). No shell: a command is the program's path, then
// its arguments.
#pragma once

#include <sys/types.h>

#include <expected>
#include <span>
#include <string>

#include "support/descriptor.h"

namespace vornake::support {

// Where a child's standard error goes: the null device, or a pipe the caller reads.
enum class ChildErrors { discard, capture };

struct Child {
  pid_t pid = -1;
  // With ChildErrors::capture, the read end of the child's standard error; otherwise invalid.
  Descriptor errors{-1};
};

// Starts `command` with standard input and output on the null device, SIGPIPE (which this
// process ignores) back at its default and no signal blocked, as a freshly started program
// expects, in this process's environment and working directory. Fails with the system's error
// when it cannot start.
std::expected<Child, std::string> start_child(std::span<const std::string> command,
                                              ChildErrors errors = ChildErrors::discard);

// Waits for the child to end, and so reaps it: its wait status. Fails with the system's error.
std::expected<int, std::string> wait_for_child(pid_t child);

// Everything read from `descriptor` until its end (a child's captured standard error, a small
// file). Fails with the system's error.
std::expected<std::string, std::string> read_to_end(int descriptor);

// How a process that did not succeed ended: "exit status N" or "signal N", then the raw wait
// status in decimal, as in "exit status 1 (wait status 256)".
std::string describe_ending(int wait_status);

}  // namespace vornake::support
