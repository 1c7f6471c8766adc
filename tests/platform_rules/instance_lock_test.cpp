// The one running instance without a session bus, with real files, locks and sockets in a
// folder of the test's own: where the lock and the socket are, and who runs, hands over or
// gives up. Two claims in one process stand for two processes: each opens the lock file
// anew, and a lock belongs to the open file, not to the process.
#include "platform/instance_lock.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace vornake::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::string_view identifier = "com.vornake.desktop";
// How long a start waits for its hand-over to be taken: long enough for a busy machine, where
// the running instance answers; short, where the test waits it out.
constexpr std::chrono::milliseconds answered = 30s;
constexpr std::chrono::milliseconds waited_out = 200ms;

TEST(InstancePaths, LockInTheDataFolderSocketInTheRuntimeFolderNamedByTheDataFolder) {
  const auto paths = instance_paths("/data/com.vornake.desktop", "/run/user/1000", identifier);
  ASSERT_TRUE(paths) << paths.error();
  // The socket's name is part of what a newer shell must find of an older running one: it is
  // pinned.
  EXPECT_EQ(*paths, (InstancePaths{
                        .lock = "/data/com.vornake.desktop/.instance.lock",
                        .socket = "/run/user/1000/com.vornake.desktop/e0393fe0c20641ba.socket"}));

  const auto other = instance_paths("/data2/com.vornake.desktop", "/run/user/1000", identifier);
  ASSERT_TRUE(other);
  EXPECT_NE(other->socket, paths->socket);
  EXPECT_EQ(other->socket.parent_path(), paths->socket.parent_path());
}

TEST(InstancePaths, TheSocketPathMustFitInASocketAddress) {
  // The socket's path beside the runtime folder: "/com.vornake.desktop/" and a name of 23.
  constexpr std::size_t beside = 1 + identifier.size() + 1 + 16 + 7;
  constexpr std::size_t longest = sizeof(sockaddr_un{}.sun_path) - 1;
  struct Case {
    std::size_t runtime_length;
    bool fits;
  };
  const std::string name = instance_paths("/data", "/r", identifier)->socket.filename();
  for (const Case& c : {Case{longest - beside, true}, Case{longest - beside + 1, false}}) {
    const std::string runtime = "/" + std::string(c.runtime_length - 1, 'r');
    const auto paths = instance_paths("/data", runtime, identifier);
    EXPECT_EQ(paths.has_value(), c.fits) << c.runtime_length;
    if (paths) {
      EXPECT_EQ(paths->socket.native().size(), longest);
    }
    if (!paths) {
      EXPECT_EQ(paths.error(), "the socket path " + runtime + "/com.vornake.desktop/" + name +
                                   " is longer than 107 bytes");
    }
  }
}

class InstanceLockTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string folder = (fs::path(testing::TempDir()) / "instance-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    root_ = fs::canonical(folder);
    fs::create_directory(runtime_folder());
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path data_folder(std::string_view profile = "a") const {
    return root_ / profile / "data" / identifier;
  }
  fs::path runtime_folder() const { return root_ / "runtime"; }

  auto claim(std::string_view profile = "a", std::chrono::milliseconds bound = answered) const {
    return claim_or_hand_over(data_folder(profile), runtime_folder(), identifier, bound);
  }
  fs::path socket(std::string_view profile = "a") const {
    return instance_paths(data_folder(profile), runtime_folder(), identifier)->socket;
  }

  fs::path root_;
};

bool runs(const auto& claimed) { return claimed && std::holds_alternative<InstanceLock>(*claimed); }

// Waits for one start on the running instance's socket and takes its hand-over, counting the
// presentations.
std::thread answer_one(const InstanceLock& running, std::atomic<int>& presented) {
  return std::thread([&running, &presented] {
    pollfd waiting{.fd = running.listening_socket(), .events = POLLIN, .revents = 0};
    if (::poll(&waiting, 1, -1) == 1) running.answer([&presented] { ++presented; });
  });
}

TEST_F(InstanceLockTest, TheFirstRunsALaterStartHandsOverAndTheRunningOnePresentsOnce) {
  auto first = claim();
  ASSERT_TRUE(runs(first)) << (first ? "" : first.error().text);
  EXPECT_TRUE(fs::exists(data_folder() / ".instance.lock"));
  EXPECT_TRUE(fs::is_socket(socket()));
  EXPECT_EQ(fs::status(socket().parent_path()).permissions(), fs::perms::owner_all);

  std::atomic<int> presented = 0;
  std::thread answering = answer_one(std::get<InstanceLock>(*first), presented);
  const auto second = claim();
  answering.join();
  ASSERT_TRUE(second) << second.error().text;
  EXPECT_TRUE(std::holds_alternative<HandedOver>(*second));
  EXPECT_EQ(presented, 1);
}

TEST_F(InstanceLockTest, ALaterStartGivesUpOnARunningOneThatDoesNotAnswer) {
  const auto first = claim();
  ASSERT_TRUE(runs(first));
  const auto second = claim("a", waited_out);
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().kind, InstanceError::Kind::not_answered);
}

TEST_F(InstanceLockTest, DifferentDataFoldersRunSideBySide) {
  const auto a = claim("a");
  const auto b = claim("b");
  EXPECT_TRUE(runs(a));
  EXPECT_TRUE(runs(b));
  EXPECT_NE(socket("a"), socket("b"));
}

TEST_F(InstanceLockTest, ASocketLeftBehindKeepsNoStartFromRunning) {
  // One that ended without removing its socket; the next runs and can be handed over to.
  {
    auto ended = claim();
    ASSERT_TRUE(runs(ended));
  }
  ASSERT_TRUE(fs::is_socket(socket()));
  auto next = claim();
  ASSERT_TRUE(runs(next)) << (next ? "" : next.error().text);

  std::atomic<int> presented = 0;
  std::thread answering = answer_one(std::get<InstanceLock>(*next), presented);
  const auto later = claim();
  answering.join();
  ASSERT_TRUE(later);
  EXPECT_TRUE(std::holds_alternative<HandedOver>(*later));
  EXPECT_EQ(presented, 1);
}

TEST_F(InstanceLockTest, AFolderThatCannotBeMadeIsAFailure) {
  fs::create_directories(root_ / "a");
  std::ofstream(root_ / "a" / "data") << "a file where the folder would be";
  const auto claimed = claim();
  ASSERT_FALSE(claimed);
  EXPECT_EQ(claimed.error().kind, InstanceError::Kind::failed);
  EXPECT_NE(claimed.error().text.find((root_ / "a" / "data").string()), std::string::npos)
      << claimed.error().text;
}

}  // namespace
}  // namespace vornake::platform
