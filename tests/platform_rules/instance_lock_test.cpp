// The one running instance without a session bus, with real files, locks and sockets in a
// folder of the test's own: where the lock and the socket are, and who runs, hands over or
// gives up. Two claims in one process stand for two processes: each opens the lock file
// anew, and a lock belongs to the open file, not to the process.
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/descriptor.h"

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

// Whether a start waits on the listening socket `listening`, without waiting for one.
bool waiting_on(int listening) {
  pollfd waiting{.fd = listening, .events = POLLIN, .revents = 0};
  return ::poll(&waiting, 1, 0) == 1;
}

class InstanceLockTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string folder = (fs::path(testing::TempDir()) / "instance-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    root_ = fs::canonical(folder);
    fs::create_directory(runtime_folder());
    folders_ = {.runtime = runtime_folder(), .spare = root_ / "spare"};
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path data_folder(std::string_view profile = "a") const {
    return root_ / profile / "data" / identifier;
  }
  fs::path runtime_folder() const { return root_ / "runtime"; }

  auto claim(std::string_view profile = "a", std::chrono::milliseconds bound = answered) const {
    return claim_or_hand_over(data_folder(profile), folders_, identifier, bound);
  }
  fs::path socket(std::string_view profile = "a") const {
    return instance_paths(data_folder(profile), runtime_folder(), identifier)->socket;
  }
  // Where the socket is when the runtime folder cannot have it.
  fs::path spare_socket(std::string_view profile = "a") const {
    return folders_.spare / socket(profile).filename();
  }

  // Whether a later start, which `running` does not answer, reached it: the start gave up at
  // the bound, and waits on the running one's socket.
  bool later_start_reaches(const InstanceLock& running) const {
    const auto later = claim("a", waited_out);
    return !later && later.error().kind == InstanceError::Kind::not_answered &&
           waiting_on(running.listening_socket());
  }

  fs::path root_;
  // Where the claims put their socket.
  SocketFolders folders_;
};

bool runs(const auto& claimed) { return claimed && std::holds_alternative<InstanceLock>(*claimed); }

std::string error_text(const auto& claimed) { return claimed ? "" : claimed.error().text; }

// Why later starts cannot hand over to the one that runs.
std::string unreachable_because(const auto& claimed) {
  return std::get<InstanceLock>(*claimed).unreachable_because();
}

// A folder, made here with mode 0700 and then given to another user, which only root can do:
// the folders of the table cases that need it are left out for other users.
bool made_for_another_user(const fs::path& folder) {
  if (::getuid() != 0) return false;
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::owner_all);
  return ::chown(folder.c_str(), 65534, 65534) == 0;
}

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

// Wherever the runtime folder cannot have the socket, the running one listens in the spare
// folder, which it makes with mode 0700, and a later start reaches it there.
TEST_F(InstanceLockTest, WhereTheRuntimeFolderCannotHaveTheSocketItIsInTheSpareFolder) {
  struct Case {
    std::string name;
    // Makes the runtime folder (given the test's root) and says whether the case can be made.
    std::function<std::optional<fs::path>(const fs::path&)> runtime;
  };
  const fs::path mine = root_ / "mine";
  fs::create_directory(mine);
  fs::permissions(mine, fs::perms::owner_all);
  const std::vector<Case> cases = {
      {"too long for a socket address",
       [](const fs::path& root) {
         const fs::path runtime = root / std::string(100, 'r');
         fs::create_directory(runtime);
         return runtime;
       }},
      {"missing", [](const fs::path& root) { return root / "missing"; }},
      // sysfs: no user, root included, may make a folder there.
      {"not writable", [](const fs::path&) { return fs::path("/sys"); }},
      {"under a file",
       [](const fs::path& root) {
         std::ofstream(root / "file") << "a file where a folder would be";
         return root / "file" / "runtime";
       }},
      {"with its folder open to others",
       [](const fs::path& root) {
         fs::create_directories(root / "open" / identifier);
         fs::permissions(root / "open" / identifier,
                         fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
         return root / "open";
       }},
      {"with its folder a link to one of the user's own",
       [&mine](const fs::path& root) {
         fs::create_directory(root / "linked");
         fs::create_directory_symlink(mine, root / "linked" / identifier);
         return root / "linked";
       }},
      {"with its folder another user's",
       [](const fs::path& root) -> std::optional<fs::path> {
         if (!made_for_another_user(root / "others" / identifier)) return std::nullopt;
         return root / "others";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<fs::path> runtime = c.runtime(root_);
    if (!runtime) continue;
    folders_.runtime = *runtime;
    fs::remove_all(folders_.spare);
    auto first = claim();
    ASSERT_TRUE(runs(first)) << error_text(first);
    EXPECT_EQ(unreachable_because(first), "");
    EXPECT_TRUE(fs::is_socket(spare_socket()));
    EXPECT_EQ(fs::symlink_status(folders_.spare).permissions(), fs::perms::owner_all);
    EXPECT_TRUE(fs::is_empty(mine));

    EXPECT_TRUE(later_start_reaches(std::get<InstanceLock>(*first)));
  }
}

// The running one found no runtime folder and listens in the spare folder; since then the
// runtime folder has been made (WebKit makes a missing one), and the shell's folder in it (a
// shell with another data folder makes it). A later start, which finds both places fit, still
// reaches the running one in the spare folder.
TEST_F(InstanceLockTest, ALaterStartFindsTheRunningOneInTheSpareFolderAfterTheRuntimeFolderIsMade) {
  folders_.runtime = root_ / "missing";
  const auto first = claim();
  ASSERT_TRUE(runs(first)) << error_text(first);
  ASSERT_TRUE(fs::is_socket(spare_socket()));
  fs::create_directories(folders_.runtime / identifier);
  fs::permissions(folders_.runtime, fs::perms::owner_all);
  fs::permissions(folders_.runtime / identifier, fs::perms::owner_all);

  EXPECT_TRUE(later_start_reaches(std::get<InstanceLock>(*first)));
}

// Where another user made the shell's folder in the runtime folder, a socket there could answer
// in the running one's stead: a later start never connects to it, only to the running one in
// the spare folder.
TEST_F(InstanceLockTest, ALaterStartNeverConnectsIntoAnotherUsersFolder) {
  if (!made_for_another_user(runtime_folder() / identifier)) {
    GTEST_SKIP() << "only root can give a folder to another user";
  }
  const support::Descriptor impostor(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
  socket().native().copy(address.sun_path, sizeof(address.sun_path) - 1);
  ASSERT_EQ(::bind(impostor.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)),
            0);
  ASSERT_EQ(::listen(impostor.get(), SOMAXCONN), 0);
  const auto first = claim();
  ASSERT_TRUE(runs(first)) << error_text(first);

  EXPECT_TRUE(later_start_reaches(std::get<InstanceLock>(*first)));
  EXPECT_FALSE(waiting_on(impostor.get()));
}

// With no place for the socket, the shell runs with the lock and says why a later start cannot
// hand over to it; a later start finds the lock taken and nobody to hand over to, and gives
// up at the bound. A spare folder that another user might enter, or has made, or a link is
// not used.
TEST_F(InstanceLockTest, WithNoPlaceForTheSocketTheRunningOneSaysWhyAndALaterStartWaitsItOut) {
  folders_.runtime = root_ / std::string(100, 'r');
  fs::create_directory(folders_.runtime);
  const fs::path mine = root_ / "mine";
  fs::create_directory(mine);
  fs::permissions(mine, fs::perms::owner_all);
  struct Case {
    std::string name;
    // Makes the spare folder in its place, and says whether the case can be made.
    std::function<bool(const fs::path&)> spare;
  };
  const std::vector<Case> cases = {
      {"a link to a folder of the user's own",
       [&mine](const fs::path& spare) {
         fs::create_directory_symlink(mine, spare);
         return true;
       }},
      {"open to others",
       [](const fs::path& spare) {
         fs::create_directory(spare);
         fs::permissions(spare, fs::perms::owner_all | fs::perms::others_exec);
         return true;
       }},
      {"another user's", made_for_another_user},
      {"a file",
       [](const fs::path& spare) {
         std::ofstream(spare) << "a file where the folder would be";
         return true;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folders_.spare);
    if (!c.spare(folders_.spare)) continue;
    const auto first = claim();
    ASSERT_TRUE(runs(first)) << error_text(first);
    EXPECT_EQ(std::get<InstanceLock>(*first).listening_socket(), -1);
    EXPECT_EQ(unreachable_because(first),
              "the socket path " + (folders_.runtime / identifier / socket().filename()).string() +
                  " is longer than 107 bytes, and " + folders_.spare.string() +
                  " is not a folder of this user's own with mode 0700");
    EXPECT_TRUE(fs::is_empty(mine));

    const auto second = claim("a", waited_out);
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().kind, InstanceError::Kind::not_answered);
  }
}

// A lock file that cannot be opened (here a folder stands in its place) takes nothing from
// the shell but the hand-over: every start runs, and says why.
TEST_F(InstanceLockTest, ALockFileThatCannotBeOpenedLetsEveryStartRunAndSayWhy) {
  const fs::path lock = data_folder() / ".instance.lock";
  fs::create_directories(lock);
  const auto first = claim();
  const auto second = claim();
  for (const auto* claimed : {&first, &second}) {
    ASSERT_TRUE(runs(*claimed)) << error_text(*claimed);
    EXPECT_EQ(std::get<InstanceLock>(**claimed).listening_socket(), -1);
    EXPECT_EQ(unreachable_because(*claimed),
              "cannot open " + lock.string() + ": Is a directory (os error 21)");
  }
}

// The running one takes a start's connection and closes it without answering, as one that is
// ending does, then ends. That is no hand-over: the start waits and runs once the lock is free.
TEST_F(InstanceLockTest, AConnectionClosedWithoutAnAnswerIsNoHandOver) {
  auto first = claim();
  ASSERT_TRUE(runs(first));
  std::optional<InstanceLock> ending(std::move(std::get<InstanceLock>(*first)));
  std::thread closing([&ending] {
    pollfd waiting{.fd = ending->listening_socket(), .events = POLLIN, .revents = 0};
    if (::poll(&waiting, 1, -1) == 1) {
      const support::Descriptor taken(::accept(ending->listening_socket(), nullptr, nullptr));
    }
    ending.reset();
  });
  const auto later = claim();
  closing.join();
  ASSERT_TRUE(later) << later.error().text;
  EXPECT_TRUE(std::holds_alternative<InstanceLock>(*later));
}

// A program that the running one starts (the shell starts the system browser) and that
// outlives it does not keep the lock: once the running one has ended, the next start runs.
TEST_F(InstanceLockTest, AProgramTheRunningOneStartedDoesNotKeepTheLock) {
  int pipe[2] = {-1, -1};
  ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
  const support::Descriptor reading(pipe[0]);
  support::Descriptor writing(pipe[1]);
  pid_t staying = -1;
  {
    const auto first = claim();
    ASSERT_TRUE(runs(first));
    // cat, reading the pipe, stays until the pipe is closed.
    posix_spawn_file_actions_t actions;
    ASSERT_EQ(::posix_spawn_file_actions_init(&actions), 0);
    ::posix_spawn_file_actions_adddup2(&actions, reading.get(), STDIN_FILENO);
    std::string program = "cat";
    char* arguments[] = {program.data(), nullptr};
    const int spawned = ::posix_spawnp(&staying, "cat", &actions, nullptr, arguments, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0);
  }
  const auto next = claim("a", waited_out);
  writing.close();
  int status = 0;
  ASSERT_EQ(::waitpid(staying, &status, 0), staying);
  EXPECT_TRUE(runs(next)) << "the program started by the one that ended holds the lock";
}

// A shell that crashed left its socket; the next start holds the lock but does not listen
// yet. A start meanwhile is refused there, and waits, up to the bound, rather than failing.
TEST_F(InstanceLockTest, ARefusedConnectionWhileTheLockIsHeldIsWaitedOn) {
  {
    const auto crashed = claim();
    ASSERT_TRUE(runs(crashed));
  }
  ASSERT_TRUE(fs::is_socket(socket()));
  const support::Descriptor holding(
      ::open(instance_paths(data_folder(), runtime_folder(), identifier)->lock.c_str(),
             O_RDWR | O_CLOEXEC));
  ASSERT_EQ(::flock(holding.get(), LOCK_EX | LOCK_NB), 0);

  const auto started = claim("a", waited_out);
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error().kind, InstanceError::Kind::not_answered) << started.error().text;
}

}  // namespace
}  // namespace vornake::platform
