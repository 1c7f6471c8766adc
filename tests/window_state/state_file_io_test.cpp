// Loading and storing the window state file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <map>

#include "tests/window_state/record_printer.h"
#include "tests/window_state/state_file_fixture.h"
#include "window_state/state_file.h"

namespace vornake::window_state {
namespace {

using std::filesystem::path;

constexpr std::string_view identifier = "com.vornake.test";
constexpr std::string_view file_name = ".window-state.json";

// The state file in HOME/.config below the test's folder, as load resolves it.
class StateFileIoTest : public StateFileTest {
 protected:
  // The base class goes first, since it makes folder_. resolve_paths goes last because it must see
  // the changed environment: with XDG_CONFIG_HOME unset, the file lands below the temporary HOME.
  void SetUp() override {
    StateFileTest::SetUp();
    set_environment("HOME", (folder_ / "home").string());
    set_environment("XDG_CONFIG_HOME", std::nullopt);
    paths_ = resolve_paths(identifier, file_name).value();
  }

  // Everything below the test's folder: each path with its content (directories: "/").
  std::map<path, std::string> tree() const {
    std::map<path, std::string> result;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
      // What is not a regular file, a FIFO included, gets "/" without being opened, so the walk
      // cannot hang on one.
      result[entry.path()] = entry.is_regular_file() ? read(entry.path()) : "/";
    }
    return result;
  }

  Paths paths_;
  // "old" leaves the other fields to Record's defaults, which the array form in the first test
  // spells out as 0, 0, 0, 0, false, true, true, false.
  const StateCache two_records{
      {"main", Record{.width = 1440,
                      .height = 900,
                      .x = -200,
                      .y = 120,
                      .prev_x = 240,
                      .prev_y = 120,
                      .maximized = true,
                      .visible = true,
                      .decorated = false,
                      .fullscreen = false}},
      {"old", Record{.width = 800, .height = 600}},
  };
};

TEST_F(StateFileIoTest, LoadReadsTheFileAndNeverChangesIt) {
  using namespace std::string_literals;
  struct Case {
    std::string name;
    std::optional<std::string> content;  // nullopt: no file
    StateCache expected;
  };
  // Content that is not valid as a whole yields an empty cache, not a partial one: in the case
  // without fullscreen, "old" is complete and is still dropped along with "main". The s suffix in
  // the last case keeps its two NUL bytes; a plain literal would end at the first.
  const Case cases[] = {
      {"no file", std::nullopt, {}},
      {"an empty object", "{}", {}},
      {"two records", render(two_records), two_records},
      {"two records in the array form",
       R"({"old": [800, 600, 0, 0, 0, 0, false, true, true, false],
           "main": [1440, 900, -200, 120, 240, 120, true, true, false, false]})",
       two_records},
      {"a record without fullscreen",
       R"({"old": [800, 600, 0, 0, 0, 0, false, true, true, false],
           "main": {"width": 1, "height": 1, "x": 1, "y": 1, "prev_x": 1, "prev_y": 1,
                    "maximized": false, "visible": true, "decorated": true}})",
       {}},
      {"a byte-order mark", "\xEF\xBB\xBF" + render(two_records), {}},
      {"an empty file", "", {}},
      {"no JSON", "\x89PNG\r\n\x1a\n\0\0"s, {}},
  };
  for (const auto& c : cases) {
    // Without this, a case would inherit the previous file. In the first case even the application
    // directory is absent, so equal trees show that load does not create it.
    std::filesystem::remove_all(folder_ / "home");
    if (c.content) {
      std::filesystem::create_directories(paths_.application_directory);
      write(paths_.file, *c.content);
    }
    const auto before = tree();
    EXPECT_EQ(load(identifier, file_name), c.expected) << c.name;
    EXPECT_EQ(tree(), before) << c.name;
  }
}

TEST_F(StateFileIoTest, LoadYieldsAnEmptyCacheForWhatIsNoFile) {
  std::filesystem::create_directories(paths_.file / "inside");
  EXPECT_EQ(load(identifier, file_name), StateCache{});
  // Removes only the file's own path; its parent stays for mkfifo to use.
  std::filesystem::remove_all(paths_.file);
  ASSERT_EQ(::mkfifo(paths_.file.c_str(), 0666), 0);
  EXPECT_EQ(load(identifier, file_name), StateCache{});  // without waiting for a writer
}

TEST_F(StateFileIoTest, StoreCreatesTheDirectoriesAndTheFile) {
  // The mask clears bits from the modes of new entries: 0777 less 027 gives the 0750 expected of
  // directories, 0666 less 027 the 0640 of the file.
  set_umask(027);
  std::filesystem::create_directories(folder_ / "home");
  // chmod ignores the mask, so this mode has an execute bit for others that 027 would clear.
  ASSERT_EQ(::chmod((folder_ / "home").c_str(), 0701), 0);

  ASSERT_TRUE(store(paths_, two_records));
  EXPECT_EQ(read(paths_.file), render(two_records));
  EXPECT_EQ(load(identifier, file_name), two_records);
  EXPECT_EQ(mode(folder_ / "home"), 0701);  // existing: unchanged
  EXPECT_EQ(mode(folder_ / "home/.config"), 0750);
  EXPECT_EQ(mode(paths_.application_directory), 0750);
  EXPECT_EQ(mode(paths_.file), 0640);
  EXPECT_EQ(names(paths_.application_directory), std::vector<std::string>{".window-state.json"});
}

TEST_F(StateFileIoTest, StoreReplacesTheWholeContent) {
  // Goes from long to empty to short to long, so a store that overwrote the file without
  // truncating it would leave a tail of the longer text.
  const StateCache caches[] = {two_records, {}, {{"main", Record{}}}, two_records};
  for (const auto& cache : caches) {
    ASSERT_TRUE(store(paths_, cache));
    EXPECT_EQ(read(paths_.file), render(cache));
    EXPECT_EQ(names(paths_.application_directory), std::vector<std::string>{".window-state.json"});
  }
  ASSERT_TRUE(store(paths_, {}));
  EXPECT_EQ(read(paths_.file), "{}");
}

TEST_F(StateFileIoTest, StoreKeepsThePermissionsOfTheFileItReplaces) {
  set_umask(022);
  ASSERT_TRUE(store(paths_, {}));
  EXPECT_EQ(mode(paths_.file), 0644);
  // A mode the mask would not give: a new file would get 0644 again, so 0600 lasts only if store
  // carries it over.
  ASSERT_EQ(::chmod(paths_.file.c_str(), 0600), 0);
  ASSERT_TRUE(store(paths_, two_records));
  EXPECT_EQ(mode(paths_.file), 0600);
}

TEST_F(StateFileIoTest, StoreFailsWithTheOperatingSystemsDescription) {
  struct Case {
    std::string name;
    path blocker;  // a file or a directory made before Store
    bool blocker_is_file;
    std::string error;
  };
  // The third blocker's parent is the state file's path, so creating that parent turns the path
  // into a directory. The text must match exactly, number included: 20 is ENOTDIR and 21 is EISDIR
  // on Linux.
  const Case cases[] = {
      {"a file where a parent directory belongs", folder_ / "home/.config", true,
       "Not a directory (os error 20)"},
      {"a file where the application directory belongs", paths_.application_directory, true,
       "Not a directory (os error 20)"},
      {"a directory where the file belongs", paths_.file / "inside", false,
       "Is a directory (os error 21)"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(folder_ / "home");
    std::filesystem::create_directories(c.blocker.parent_path());
    if (c.blocker_is_file) {
      write(c.blocker, "not a directory");
    } else {
      std::filesystem::create_directory(c.blocker);
    }
    const auto before = tree();
    EXPECT_EQ(store(paths_, two_records), std::unexpected(c.error)) << c.name;
    // Equal trees mean that no temporary file or new directory is left behind.
    EXPECT_EQ(tree(), before) << c.name;
  }
}

TEST_F(StateFileIoTest, StoreNeitherFollowsNorWaitsOnWhatHoldsItsTemporaryName) {
  // Store's first temporary name is the file's name, this process's id and ".0.tmp"; another
  // program of the user's may have put anything there.
  const path taken = paths_.file.string() + "." + std::to_string(::getpid()) + ".0.tmp";
  const path outside = folder_ / "outside";
  struct Case {
    std::string name;
    std::function<void()> plant;
  };
  const Case cases[] = {
      {"a symbolic link to a file elsewhere",
       [&] { std::filesystem::create_symlink(outside, taken); }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(taken.c_str(), 0600), 0); }},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(folder_ / "home");
    std::filesystem::create_directories(paths_.application_directory);
    write(outside, "not the state file");
    c.plant();
    // A reader on the FIFO, so that a store that opened it would write into it rather than
    // wait for one.
    const int reader = std::filesystem::is_fifo(taken)
                           ? ::open(taken.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)
                           : -1;

    // Success is expected although the name is taken, so store has to go on to another name.
    EXPECT_TRUE(store(paths_, two_records)) << c.name;

    // Read only once it is known to be a regular file: opening a FIFO would wait for a writer.
    const bool regular =
        std::filesystem::is_regular_file(std::filesystem::symlink_status(paths_.file));
    EXPECT_TRUE(regular) << c.name;
    if (regular) {
      EXPECT_EQ(read(paths_.file), render(two_records)) << c.name;
    }
    EXPECT_EQ(read(outside), "not the state file") << c.name;
    // symlink_status looks at the link itself, not at its target. The planted entry must outlast
    // the store, which did not create it.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(taken))) << c.name;
    if (reader >= 0) {
      char byte = 0;
      // No writer and nothing written: the end of the file at once.
      EXPECT_EQ(::read(reader, &byte, 1), 0) << c.name << ": something was written to it";
      ::close(reader);
    }
  }
}

TEST_F(StateFileIoTest, AFailedWriteLeavesTheOldFile) {
  ASSERT_TRUE(store(paths_, two_records));
  const auto before = tree();
  // In a child process limited to files of 16 bytes, so that the write fails part way.
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  // Only the child gets the limit, as a lowered hard limit cannot be raised again without
  // privilege. SIGXFSZ would kill it by default; with the signal ignored, the oversized write
  // fails with EFBIG, 27, which store can report. _exit skips the exit handlers and buffered
  // output copied from the test process.
  if (child == 0) {
    const rlimit limit{.rlim_cur = 16, .rlim_max = 16};
    std::signal(SIGXFSZ, SIG_IGN);
    const bool failed =
        ::setrlimit(RLIMIT_FSIZE, &limit) == 0 &&
        store(paths_, two_records) == std::unexpected(std::string("File too large (os error 27)"));
    ::_exit(failed ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Exit status 0 means that the limit was set and store gave exactly that error; a child killed
  // by a signal fails WIFEXITED.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // This also covers the temporary file: none may remain beside the old one.
  EXPECT_EQ(tree(), before);
}

}  // namespace
}  // namespace vornake::window_state
