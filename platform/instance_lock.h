// The one running instance without a session bus: a lock file in the application's data
// folder decides which process runs (the first to take it, for as long as it lives), and a
// Unix socket, named after the data folder in the user's runtime folder (or, where that cannot
// have it, in a spare folder of the user's own), carries a later start's hand-over to it. The
// hand-over is a convenience: where there can be no lock or no socket, the process runs all
// the same. Plain POSIX; the GTK backend uses it when GApplication finds no session bus.
#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/instance.h"
#include "support/descriptor.h"

namespace vornake::platform {

struct InstancePaths {
  // In the data folder itself: one lock per data folder, however the folder is reached.
  std::filesystem::path lock;
  // In a folder of the application's own in the runtime folder, which only its user may
  // enter; its name is a hash of the data folder's path, so that it fits in a socket
  // address.
  std::filesystem::path socket;
  friend bool operator==(const InstancePaths&, const InstancePaths&) = default;
};

// Where the lock and the socket of `data_folder` (absolute and canonical) are. Fails when the
// socket's path does not fit in a socket address.
std::expected<InstancePaths, std::string> instance_paths(
    const std::filesystem::path& data_folder, const std::filesystem::path& runtime_folder,
    std::string_view identifier);

// The folders where the running instance may listen: its own folder in the runtime folder,
// and, where the socket's path there would not fit in a socket address or that folder cannot
// be made or used, the spare folder itself, made if missing. A folder is used only when it is
// the user's own with mode 0700 and not a link, so that no other user may reach the socket;
// one that another user made first is not.
struct SocketFolders {
  std::filesystem::path runtime;
  std::filesystem::path spare;
};

// The running instance's hold: the lock, and the socket where later starts hand over.
class InstanceLock {
 public:
  InstanceLock(support::Descriptor lock, support::Descriptor listening)
      : lock_(std::move(lock)), listening_(std::move(listening)) {}
  // Runs with the lock, or without one when `lock` is not valid, but with no socket: later
  // starts cannot hand over to it, for the reason `unreachable_because`.
  InstanceLock(support::Descriptor lock, std::string unreachable_because)
      : lock_(std::move(lock)),
        listening_(-1),
        unreachable_because_(std::move(unreachable_because)) {}

  // Readable when a later start waits for its hand-over to be taken; -1 when there is no
  // socket.
  int listening_socket() const { return listening_.get(); }
  // Why later starts cannot hand over to this one; empty when they can.
  const std::string& unreachable_because() const { return unreachable_because_; }

  // Takes the hand-over of one waiting start: runs `present`, then tells that start so. Call
  // when the listening socket is readable.
  void answer(const std::function<void()>& present) const;

 private:
  support::Descriptor lock_;
  support::Descriptor listening_;
  std::string unreachable_because_;
};

// Creates the data folder if need be, then takes its lock and listens on its socket, or, when
// another process holds the lock, hands over to that one through the socket (looking in both
// of `folders`), waiting at most `bound` for it to take the hand-over. A socket left behind by a
// process that ended without removing it is replaced. A lock file that cannot be opened or locked,
// or a socket with no place in `folders` or that cannot listen, leaves an InstanceLock that says
// why later starts cannot hand over to it; only a data folder that cannot be made is a failure.
std::expected<std::variant<InstanceLock, HandedOver>, InstanceError> claim_or_hand_over(
    const std::filesystem::path& data_folder, const SocketFolders& folders,
    std::string_view identifier, std::chrono::milliseconds bound);

}  // namespace vornake::platform
