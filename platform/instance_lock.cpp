#include "platform/instance_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <thread>
#include <utility>

#include "support/descriptor.h"
#include "support/os_error.h"

namespace vornake::platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view lock_file_name = ".instance.lock";
// What the running instance says once it has presented its window.
constexpr std::string_view taken_reply = "presented\n";
// Between two tries while the holder of the lock is not listening yet, or is ending.
constexpr auto retry_pause = std::chrono::milliseconds(20);

// FNV-1a with 64 bits, in hexadecimal: short and stable from build to build. Only the socket's
// name depends on it; the lock, which decides, is the data folder's own.
std::string hash_text(std::string_view text) {
  std::uint64_t hash = 14695981039346656037U;
  for (const unsigned char byte : text) {
    hash ^= byte;
    hash *= 1099511628211U;
  }
  constexpr std::string_view digits = "0123456789abcdef";
  std::string hex(16, '0');
  for (auto digit = hex.rbegin(); digit != hex.rend(); ++digit, hash >>= 4) {
    *digit = digits[hash & 0xf];
  }
  return hex;
}

using support::Descriptor;

std::string failure_text(std::string_view what, const std::filesystem::path& path, int error) {
  return std::string(what) + " " + path.string() + ": " + support::os_error_text(error);
}

InstanceError failure(std::string_view what, const std::filesystem::path& path, int error) {
  return {.kind = InstanceError::Kind::failed, .text = failure_text(what, path, error)};
}

sockaddr_un address_of(const std::filesystem::path& socket) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  socket.native().copy(address.sun_path, sizeof(address.sun_path) - 1);
  return address;
}

// The socket of `data_folder` in `folder`, when its path fits in a socket address.
std::expected<std::filesystem::path, std::string> socket_in(
    const std::filesystem::path& folder, const std::filesystem::path& data_folder) {
  std::filesystem::path socket = folder / (hash_text(data_folder.native()) + ".socket");
  if (socket.native().size() >= sizeof(sockaddr_un{}.sun_path)) {
    return std::unexpected("the socket path " + socket.string() + " is longer than " +
                           std::to_string(sizeof(sockaddr_un{}.sun_path) - 1) + " bytes");
  }
  return socket;
}

// Whether no other user may enter or replace `folder`: a folder of this user's own with mode
// 0700, not a link.
std::expected<void, std::string> only_ours(const std::filesystem::path& folder) {
  struct stat status {};
  if (::lstat(folder.c_str(), &status) != 0) {
    return std::unexpected(failure_text("cannot examine the folder", folder, errno));
  }
  if (!S_ISDIR(status.st_mode) || status.st_uid != ::getuid() || (status.st_mode & 0777) != 0700) {
    return std::unexpected(folder.string() + " is not a folder of this user's own with mode 0700");
  }
  return {};
}

// A place where the socket may be, or why its path there does not fit in a socket address.
using SocketPlace = std::expected<std::filesystem::path, std::string>;

// Where the socket of `data_folder` may be, in order: in its folder in the runtime folder, then
// in the spare folder.
std::array<SocketPlace, 2> socket_places(const std::filesystem::path& data_folder,
                                         const SocketFolders& folders,
                                         std::string_view identifier) {
  auto paths = instance_paths(data_folder, folders.runtime, identifier);
  return {paths ? SocketPlace(std::move(paths->socket))
                : SocketPlace(std::unexpect, std::move(paths.error())),
          socket_in(folders.spare, data_folder)};
}

// Listens on `socket`, replacing whatever is there: only the holder of the lock gets here, so
// what is there was left by a process that ended.
std::expected<Descriptor, std::string> listen_on(const std::filesystem::path& socket) {
  if (::unlink(socket.c_str()) != 0 && errno != ENOENT) {
    return std::unexpected(failure_text("cannot remove the old socket", socket, errno));
  }
  Descriptor listening(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  const sockaddr_un address = address_of(socket);
  if (!listening.valid() ||
      ::bind(listening.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
      ::listen(listening.get(), SOMAXCONN) != 0) {
    return std::unexpected(failure_text("cannot listen on", socket, errno));
  }
  return listening;
}

// Makes `folder` with mode 0700 if it is missing, then finds it, as only_ours, fit.
std::expected<void, std::string> made_only_ours(const std::filesystem::path& folder) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return std::unexpected(failure_text("cannot create the folder", folder, errno));
  }
  return only_ours(folder);
}

// Listens on the first of `places` whose folder is made fit; otherwise says why none can have
// the socket.
std::expected<Descriptor, std::string> listen_in_first_fit(
    const std::array<SocketPlace, 2>& places) {
  std::string why;
  for (const auto& place : places) {
    auto fit = place ? made_only_ours(place->parent_path()) : std::unexpected(place.error());
    if (fit) return listen_on(*place);
    why += (why.empty() ? "" : ", and ") + fit.error();
  }
  return std::unexpected(why);
}

// Hands over to the process listening on `socket` and waits, until `deadline`, for it to say
// that it has taken the hand-over. False when nobody listens there, or the listener closed
// the connection without taking it (it is ending): the caller tries again.
std::expected<bool, InstanceError> hand_over(const std::filesystem::path& socket,
                                             Clock::time_point deadline) {
  const Descriptor connection(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  const sockaddr_un address = address_of(socket);
  if (!connection.valid()) return std::unexpected(failure("cannot connect to", socket, errno));
  if (::connect(connection.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) !=
      0) {
    if (errno == ENOENT || errno == ECONNREFUSED) return false;
    return std::unexpected(failure("cannot connect to", socket, errno));
  }
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd reply{.fd = connection.get(), .events = POLLIN, .revents = 0};
    const int ready = ::poll(&reply, 1, static_cast<int>(std::max<long long>(left, 0)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return std::unexpected(failure("cannot wait for an answer on", socket, errno));
    if (ready == 0)
      return std::unexpected(InstanceError{.kind = InstanceError::Kind::not_answered});
    std::array<char, taken_reply.size()> said{};
    const ssize_t read = ::read(connection.get(), said.data(), said.size());
    if (read < 0 && errno == EINTR) continue;
    return read > 0;
  }
}

}  // namespace

std::expected<InstancePaths, std::string> instance_paths(
    const std::filesystem::path& data_folder, const std::filesystem::path& runtime_folder,
    std::string_view identifier) {
  auto socket = socket_in(runtime_folder / identifier, data_folder);
  if (!socket) return std::unexpected(std::move(socket.error()));
  return InstancePaths{.lock = data_folder / lock_file_name, .socket = std::move(*socket)};
}

void InstanceLock::answer(const std::function<void()>& present) const {
  const Descriptor waiting(::accept4(listening_.get(), nullptr, nullptr, SOCK_CLOEXEC));
  if (!waiting.valid()) return;
  present();
  // A start that gave up meanwhile is not told; MSG_NOSIGNAL keeps that from ending us.
  ::send(waiting.get(), taken_reply.data(), taken_reply.size(), MSG_NOSIGNAL);
}

std::expected<std::variant<InstanceLock, HandedOver>, InstanceError> claim_or_hand_over(
    const std::filesystem::path& data_folder, const SocketFolders& folders,
    std::string_view identifier, std::chrono::milliseconds bound) {
  const Clock::time_point deadline = Clock::now() + bound;
  std::error_code error;
  std::filesystem::create_directories(data_folder, error);
  const std::filesystem::path folder =
      error ? std::filesystem::path() : std::filesystem::canonical(data_folder, error);
  if (error)
    return std::unexpected(failure("cannot create the folder", data_folder, error.value()));
  const std::filesystem::path lock_path = folder / lock_file_name;
  Descriptor lock(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!lock.valid())
    return InstanceLock(Descriptor(-1), failure_text("cannot open", lock_path, errno));
  // A later start tries every place: the one that runs took the first that fitted when it
  // started, and the runtime folder may have been made since (WebKit makes a missing one).
  const auto places = socket_places(folder, folders, identifier);
  for (;;) {
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) == 0) {
      auto listening = listen_in_first_fit(places);
      if (!listening) return InstanceLock(std::move(lock), std::move(listening.error()));
      return InstanceLock(std::move(lock), std::move(*listening));
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      return InstanceLock(Descriptor(-1), failure_text("cannot lock", lock_path, errno));
    }
    // Never into a folder that another user might have put a socket in.
    for (const auto& place : places) {
      if (!place || !only_ours(place->parent_path())) continue;
      auto handed = hand_over(*place, deadline);
      if (!handed) return std::unexpected(std::move(handed.error()));
      if (*handed) return HandedOver{};
    }
    if (Clock::now() >= deadline) {
      return std::unexpected(InstanceError{.kind = InstanceError::Kind::not_answered});
    }
    std::this_thread::sleep_for(retry_pause);
  }
}

}  // namespace vornake::platform
