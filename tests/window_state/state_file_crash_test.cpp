// A writer killed at any moment leaves the state file holding either the old or the new
// content, never a part of it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include "tests/window_state/record_printer.h"
#include "tests/window_state/state_file_fixture.h"
#include "window_state/state_file.h"

namespace vornake::window_state {
namespace {

// `count` records: the two caches the writer alternates differ in size.
StateCache cache_of(std::int32_t count, std::uint32_t width) {
  StateCache cache;
  for (std::int32_t index = 0; index < count; ++index) {
    cache["window " + std::to_string(index)] = Record{.width = width, .height = 900, .x = index};
  }
  return cache;
}

// Stores `first` and `second` in turn, for ever; writes a byte to `ready` after the first.
[[noreturn]] void store_in_turn(const Paths& paths, const StateCache& first,
                                const StateCache& second, int ready) {
  bool said = false;
  for (bool turn = false;; turn = !turn) {
    if (!store(paths, turn ? second : first)) ::_exit(1);
    if (!said) said = ::write(ready, "s", 1) == 1;
  }
}

TEST_F(StateFileTest, AKilledWriterLeavesTheOldOrTheNewContent) {
  const std::filesystem::path folder = folder_ / "app";
  const Paths paths{.application_directory = folder, .file = folder / ".window-state.json"};
  const StateCache first = cache_of(20, 800);
  const StateCache second = cache_of(40, 1440);
  const std::string first_text = render(first);
  const std::string second_text = render(second);

  // Kill moments spread over two rounds of the writer, as long as a round takes here.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(store(paths, second));
  ASSERT_TRUE(store(paths, first));
  const auto round = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);
  std::mt19937 random(7);
  std::uniform_int_distribution<std::int64_t> any_moment(0, 2 * round.count());

  for (int kill = 0; kill < 200; ++kill) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      ::close(ready[0]);
      store_in_turn(paths, first, second, ready[1]);
    }
    ::close(ready[1]);
    // Nothing returns before the child is killed and reaped.
    char byte = 0;
    const bool storing = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (storing) std::this_thread::sleep_for(std::chrono::microseconds(any_moment(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(storing && WIFSIGNALED(status)) << "the writer failed, status " << status;

    const std::string text = read(paths.file);
    ASSERT_TRUE(text == first_text || text == second_text)
        << "after kill " << kill << ": " << text.size() << " bytes";
    const auto cache = parse(text);
    ASSERT_TRUE(cache == first || cache == second) << "after kill " << kill;
    // The only other file is the temporary file a killed writer may leave; it goes now.
    for (const auto& name : names(folder)) {
      if (name == paths.file.filename()) continue;
      EXPECT_TRUE(name.starts_with(".window-state.json.") && name.ends_with(".tmp")) << name;
      std::filesystem::remove(folder / name);
    }
  }
}

}  // namespace
}  // namespace vornake::window_state
