#include "window_state/persistence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <latch>
#include <limits>
#include <thread>

#include "tests/fakes/memory_window.h"

namespace vornake::window_state {
using fakes::MemoryWindow;

namespace {

using platform::Monitor;
using Operations = std::vector<std::string>;

constexpr std::int32_t int32_max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int32_min = std::numeric_limits<std::int32_t>::min();

// A persistence that starts from `cache` and has nowhere to write.
Persistence in_memory(StateCache cache, Settings settings = {}) {
  return {std::move(settings), std::move(cache), [] { return std::optional<Paths>(); }};
}

// What a restore finds: a window that was left normal, on the primary monitor.
constexpr Record saved{.width = 1000,
                       .height = 700,
                       .x = 200,
                       .y = 150,
                       .prev_x = 40,
                       .prev_y = 30,
                       .maximized = false,
                       .visible = true,
                       .decorated = true,
                       .fullscreen = false};

Record with_geometry(Record record, std::int32_t x, std::int32_t y, std::uint32_t width,
                     std::uint32_t height) {
  record.x = x;
  record.y = y;
  record.width = width;
  record.height = height;
  return record;
}

// --- Monitor test -----------------------------------------------------------------------------

TEST(MonitorTest, ACornerOnTheMonitorWithLeftAndTopEdgesInside) {
  const Monitor primary{{{0, 0}, {1920, 1080}}};
  struct Case {
    const char* name;
    Record record;
    Monitor monitor;
    bool passes;
  };
  const Case cases[] = {
      {"wholly inside", with_geometry({}, 100, 100, 800, 600), primary, true},
      {"top-left on the origin", with_geometry({}, 0, 0, 10, 10), primary, true},
      {"only bottom-right, on the origin", with_geometry({}, -800, -600, 800, 600), primary, true},
      {"only top-right", with_geometry({}, -800, 500, 800, 1000), primary, true},
      {"only bottom-left", with_geometry({}, 1000, -600, 1000, 600), primary, true},
      {"just above and left", with_geometry({}, -801, -601, 800, 600), primary, false},
      {"on the right edge", with_geometry({}, 1920, 0, 800, 600), primary, false},
      {"on the bottom edge", with_geometry({}, 0, 1080, 800, 600), primary, false},
      {"covers the monitor, no corner on it", with_geometry({}, -10, -10, 3000, 3000), primary,
       false},
      {"monitor left of the primary", with_geometry({}, -1000, 100, 800, 600),
       Monitor{{{-1280, 0}, {1280, 1024}}}, true},
      // x + width wraps round to the far left; so does y + height to the top.
      {"x + width wraps", with_geometry({}, int32_max - 99, 0, 200, 100),
       Monitor{{{int32_min, 0}, {1000, 1080}}}, true},
      {"y + height wraps", with_geometry({}, 0, int32_max, 100, 2),
       Monitor{{{0, int32_min}, {100, 100}}}, true},
      {"wrapped corner beside the monitor", with_geometry({}, int32_max - 99, 0, 200, 100),
       Monitor{{{int32_min + 101, 0}, {1000, 1080}}}, false},
      // The monitor's right edge lies beyond the 32-bit range without wrapping.
      {"monitor at the end of the range", with_geometry({}, int32_max, 0, 0, 0),
       Monitor{{{int32_max - 999, 0}, {1000, 1080}}}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(on_monitor(c.record, c.monitor), c.passes) << c.name;
}

// --- Update from window -----------------------------------------------------------------------

TEST(UpdateFromWindow, TakesThePresentStateAndLeavesThePreviousPosition) {
  MemoryWindow window("main");
  window.state = {.inner_size = {1024, 768},
                  .outer_position = {-10, 20},
                  .visible = false,
                  .decorated = false,
                  .fullscreen = true};
  Record record = saved;
  ASSERT_TRUE(update_from_window(window, record, all_state_flags));
  EXPECT_EQ(record, (Record{.width = 1024,
                            .height = 768,
                            .x = -10,
                            .y = 20,
                            .prev_x = saved.prev_x,
                            .prev_y = saved.prev_y,
                            .maximized = false,
                            .visible = false,
                            .decorated = false,
                            .fullscreen = true}));
}

TEST(UpdateFromWindow, AZeroSideKeepsTheRecordedSize) {
  for (const platform::PhysicalSize size : {platform::PhysicalSize{0, 768}, {1024, 0}, {0, 0}}) {
    MemoryWindow window("main");
    window.state.inner_size = size;
    window.state.outer_position = {5, 6};
    Record record = saved;
    ASSERT_TRUE(update_from_window(window, record, all_state_flags));
    EXPECT_EQ(record.width, saved.width) << size.width << "x" << size.height;
    EXPECT_EQ(record.height, saved.height) << size.width << "x" << size.height;
    EXPECT_EQ(record.x, 5);
  }
}

TEST(UpdateFromWindow, MaximizedOrMinimizedKeepsTheRecordedGeometry) {
  struct Case {
    bool maximized;
    bool minimized;
  };
  for (const auto& c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
    MemoryWindow window("main");
    window.state.maximized = c.maximized;
    window.state.minimized = c.minimized;
    Record record = saved;
    ASSERT_TRUE(update_from_window(window, record, all_state_flags));
    Record expected = saved;
    expected.maximized = c.maximized;
    EXPECT_EQ(record, expected) << c.maximized << c.minimized;
  }
}

TEST(UpdateFromWindow, QueriesOnlyWhatTheFlagsNeed) {
  struct Case {
    std::uint32_t flags;
    std::vector<std::string> failing;  // queries the flags do not need
  };
  const Case cases[] = {
      {visible_flag,
       {"is_maximized", "is_minimized", "inner_size", "outer_position", "is_fullscreen",
        "is_decorated"}},
      {maximized_flag, {"is_minimized", "inner_size", "outer_position", "is_visible"}},
      {fullscreen_flag | decorated_flag, {"is_maximized", "is_minimized", "is_visible"}},
  };
  for (const auto& c : cases) {
    MemoryWindow window("main");
    for (const auto& name : c.failing) window.fail(name);
    Record record = saved;
    EXPECT_TRUE(update_from_window(window, record, c.flags)) << c.flags;
  }
}

TEST(UpdateFromWindow, AFailedQueryEndsTheUpdateAndKeepsWhatCameBefore) {
  MemoryWindow window("main");
  window.state = {.inner_size = {1024, 768}, .maximized = true, .fullscreen = true};
  window.fail("is_decorated");
  Record record = saved;
  const auto updated = update_from_window(window, record, all_state_flags);
  ASSERT_FALSE(updated);
  EXPECT_EQ(updated.error().text, "is_decorated failed");
  Record expected = saved;
  expected.maximized = true;   // step 3
  expected.fullscreen = true;  // step 4; visible (step 6) is never reached
  EXPECT_EQ(record, expected);
}

// --- Restore ------------------------------------------------------------------------------------

// A window that does not know its position records none: the position of a record of
// which nothing is known.
TEST(Restore, FirstRunRecordsThePresentStateThenShowsAndFocuses) {
  for (const bool knows_position : {true, false}) {
    auto persistence = in_memory({});
    MemoryWindow window("main");
    window.state.visible = false;
    window.state.fullscreen = true;
    window.state.knows_position = knows_position;
    persistence.window_created(window);
    EXPECT_EQ(window.operations(), (Operations{"show", "set_focus"})) << knows_position;
    EXPECT_EQ(persistence.cache(), (StateCache{{"main", Record{.width = 800,
                                                               .height = 600,
                                                               .x = knows_position ? 100 : 0,
                                                               .y = knows_position ? 50 : 0,
                                                               .prev_x = 0,
                                                               .prev_y = 0,
                                                               .maximized = false,
                                                               .visible = false,
                                                               .decorated = true,
                                                               .fullscreen = true}}}))
        << knows_position;
  }
}

TEST(Restore, ADefaultRecordCountsAsNothingSaved) {
  auto persistence = in_memory({{"main", Record{}}});
  MemoryWindow window("main");
  ASSERT_TRUE(persistence.restore(window, all_state_flags));
  EXPECT_EQ(window.operations(), (Operations{"show", "set_focus"}));
  EXPECT_EQ(persistence.cache().at("main"), with_geometry({}, 100, 50, 800, 600));
}

TEST(Restore, AppliesTheSavedRecordInOrder) {
  Record record = saved;
  record.decorated = false;
  record.fullscreen = true;
  auto persistence = in_memory({{"main", record}});
  MemoryWindow window("main");
  persistence.window_created(window);
  EXPECT_EQ(window.operations(),
            (Operations{"set_decorations(false)", "set_outer_position(200,150)",
                        "set_inner_size(1000x700)", "set_fullscreen(true)", "show", "set_focus"}));
  EXPECT_EQ(persistence.cache().at("main"), record);
}

TEST(Restore, AnInvisibleRecordIsNeitherShownNorFocused) {
  Record record = saved;
  record.visible = false;
  auto persistence = in_memory({{"main", record}});
  MemoryWindow window("main");
  ASSERT_TRUE(persistence.restore(window, all_state_flags));
  EXPECT_EQ(window.operations(), (Operations{"set_decorations(true)", "set_outer_position(200,150)",
                                             "set_inner_size(1000x700)", "set_fullscreen(false)"}));
}

TEST(Restore, PositionOnlyWhenACornerLiesOnAMonitor) {
  const Monitor primary{{{0, 0}, {1920, 1080}}};
  const Monitor right{{{1920, 0}, {2560, 1440}}};
  struct Case {
    const char* name;
    Record record;
    std::vector<Monitor> monitors;
    Operations expected;
  };
  Record maximized = saved;
  maximized.maximized = true;
  maximized.prev_x = 3000;  // on no monitor: only x and y are tested
  maximized.prev_y = 3000;
  Record maximized_off = with_geometry(maximized, 5000, 5000, 1000, 700);
  maximized_off.prev_x = 10;  // on a monitor, but only x and y are tested
  maximized_off.prev_y = 10;
  const Case cases[] = {
      {"on no monitor",
       with_geometry(saved, -5000, 100, 800, 600),
       {primary, right},
       {"set_decorations(true)", "set_inner_size(800x600)", "set_fullscreen(false)", "show",
        "set_focus"}},
      {"only the bottom-right corner",
       with_geometry(saved, 1120, -600, 800, 600),
       {right},
       {"set_decorations(true)", "set_outer_position(1120,-600)", "set_inner_size(800x600)",
        "set_fullscreen(false)", "show", "set_focus"}},
      {"once per monitor it lies on",
       with_geometry(saved, 1500, 100, 800, 600),
       {primary, right},
       {"set_decorations(true)", "set_outer_position(1500,100)", "set_outer_position(1500,100)",
        "set_inner_size(800x600)", "set_fullscreen(false)", "show", "set_focus"}},
      {"wrapped round onto the far left",
       with_geometry(saved, int32_max - 99, 0, 200, 100),
       {Monitor{{{int32_min, 0}, {1000, 1080}}}},
       {"set_decorations(true)", "set_outer_position(2147483548,0)", "set_inner_size(200x100)",
        "set_fullscreen(false)", "show", "set_focus"}},
      {"maximized: back to the previous position, then maximized",
       maximized,
       {primary},
       {"set_decorations(true)", "set_outer_position(3000,3000)", "set_inner_size(1000x700)",
        "maximize", "set_fullscreen(false)", "show", "set_focus"}},
      {"maximized, on no monitor",
       maximized_off,
       {primary},
       {"set_decorations(true)", "set_inner_size(1000x700)", "maximize", "set_fullscreen(false)",
        "show", "set_focus"}},
  };
  for (const auto& c : cases) {
    auto persistence = in_memory({{"main", c.record}});
    MemoryWindow window("main");
    window.state.monitors = c.monitors;
    ASSERT_TRUE(persistence.restore(window, all_state_flags)) << c.name;
    EXPECT_EQ(window.operations(), c.expected) << c.name;
  }
}

TEST(Restore, FlagsChooseWhatIsAppliedAndRecorded) {
  Record record = saved;
  record.maximized = true;
  {
    auto persistence = in_memory({{"main", record}});
    MemoryWindow window("main");
    ASSERT_TRUE(persistence.restore(window, size_flag | maximized_flag));
    EXPECT_EQ(window.operations(), (Operations{"set_inner_size(1000x700)", "maximize"}));
  }
  {
    auto persistence = in_memory({});
    MemoryWindow window("main");
    window.fail("inner_size");
    ASSERT_TRUE(persistence.restore(window, position_flag));
    EXPECT_EQ(window.operations(), Operations{});  // not shown without the visible flag
    EXPECT_EQ(persistence.cache().at("main"), (Record{.x = 100, .y = 50}));
  }
  {
    // Settings without the maximized flag: a record saved maximized leaves the window
    // unmaximized, where it was before it was maximized.
    auto persistence =
        in_memory({{"main", record}}, Settings{.flags = all_state_flags & ~maximized_flag});
    MemoryWindow window("main");
    persistence.window_created(window);
    EXPECT_EQ(window.operations(), (Operations{"set_decorations(true)", "set_outer_position(40,30)",
                                               "set_inner_size(1000x700)", "set_fullscreen(false)",
                                               "show", "set_focus"}));
    EXPECT_FALSE(window.state.maximized);
  }
}

TEST(Restore, AFailingOperationEndsTheRestoreWithItsError) {
  Record record = saved;
  record.maximized = true;
  record.prev_x = record.x;
  record.prev_y = record.y;
  const Operations all{"set_decorations(true)",
                       "set_outer_position(200,150)",
                       "set_inner_size(1000x700)",
                       "maximize",
                       "set_fullscreen(false)",
                       "show",
                       "set_focus"};
  struct Case {
    const char* failing;
    std::size_t done;  // how many operations of `all` took effect before it
  };
  const Case cases[] = {{"set_decorations", 0},
                        {"monitors", 1},
                        {"set_outer_position", 1},
                        {"set_inner_size", 2},
                        {"maximize", 3},
                        {"set_fullscreen", 4},
                        {"show", 5},
                        {"set_focus", 6}};
  for (const auto& c : cases) {
    auto persistence = in_memory({{"main", record}});
    MemoryWindow window("main");
    window.fail(c.failing);
    const auto restored = persistence.restore(window, all_state_flags);
    ASSERT_FALSE(restored) << c.failing;
    EXPECT_EQ(restored.error().text, std::string(c.failing) + " failed");
    EXPECT_EQ(window.operations(), Operations(all.begin(), all.begin() + c.done)) << c.failing;
    EXPECT_EQ(persistence.cache().at("main"), record) << c.failing;
  }
}

TEST(Restore, AFailingQueryDropsTheRecordBeingBuilt) {
  for (const char* failing : {"inner_size", "outer_position", "is_maximized", "is_visible",
                              "is_decorated", "is_fullscreen"}) {
    auto persistence = in_memory({{"main", Record{}}});
    MemoryWindow window("main");
    window.fail(failing);
    const auto restored = persistence.restore(window, all_state_flags);
    ASSERT_FALSE(restored) << failing;
    EXPECT_EQ(restored.error().text, std::string(failing) + " failed");
    EXPECT_EQ(persistence.cache().at("main"), Record{}) << failing;
    EXPECT_EQ(window.operations(), Operations{}) << failing;
  }
}

TEST(Restore, TheWindowCreatedHookDropsARestoreErrorAndStillTracks) {
  auto persistence = in_memory({});
  MemoryWindow window("main");
  window.fail("is_visible");
  persistence.window_created(window);
  EXPECT_EQ(persistence.cache(), (StateCache{{"main", Record{}}}));
  window.user_moves_to({300, 200});
  EXPECT_EQ(persistence.cache().at("main"), with_geometry({}, 300, 200, 0, 0));
}

// --- A window that does not know its position ----------------------------------------------

TEST(WithoutPosition, RestoreAppliesEverythingButThePosition) {
  Record maximized = saved;
  maximized.maximized = true;
  maximized.fullscreen = true;
  struct Case {
    const char* name;
    Record record;
    Operations expected;
  };
  const Case cases[] = {
      {"normal",
       saved,
       {"set_decorations(true)", "set_inner_size(1000x700)", "set_fullscreen(false)", "show",
        "set_focus"}},
      {"maximized and in full screen",
       maximized,
       {"set_decorations(true)", "set_inner_size(1000x700)", "maximize", "set_fullscreen(true)",
        "show", "set_focus"}},
  };
  for (const auto& c : cases) {
    auto persistence = in_memory({{"main", c.record}});
    MemoryWindow window("main");
    window.state.knows_position = false;
    window.fail("monitors");  // nothing to place, so no monitor to test
    ASSERT_TRUE(persistence.restore(window, all_state_flags)) << c.name;
    EXPECT_EQ(window.operations(), c.expected) << c.name;
    EXPECT_EQ(persistence.cache().at("main"), c.record) << c.name;
  }
}

// --- Which windows are restored and tracked ----------------------------------------------------

TEST(WindowCreated, SettingsChooseWhichWindowsAreRestoredAndTracked) {
  const auto to_primary = [](std::string_view) { return std::string("primary"); };
  struct Case {
    const char* name;
    Settings settings;
    const char* key;
    bool restored;
    bool tracked;
  };
  const Case cases[] = {
      {"no settings", {}, "main", true, true},
      {"excluded", {.excluded_labels = {"main"}}, "main", false, false},
      {"another label excluded", {.excluded_labels = {"other"}}, "main", true, true},
      {"filtered out",
       {.window_filter = [](std::string_view) { return false; }},
       "main",
       false,
       false},
      {"let through", {.window_filter = [](std::string_view) { return true; }}, "main", true, true},
      {"without initial restore",
       {.labels_without_initial_restore = {"main"}},
       "main",
       false,
       true},
      {"mapped", {.label_mapping = to_primary}, "primary", true, true},
      {"mapped key excluded",
       {.excluded_labels = {"primary"}, .label_mapping = to_primary},
       "primary",
       false,
       false},
      {"label, not key, excluded",
       {.excluded_labels = {"main"}, .label_mapping = to_primary},
       "primary",
       true,
       true},
      {"filter sees the key",
       {.window_filter = [](std::string_view key) { return key == "primary"; },
        .label_mapping = to_primary},
       "primary",
       true,
       true},
      {"mapped key without initial restore",
       {.labels_without_initial_restore = {"primary"}, .label_mapping = to_primary},
       "primary",
       false,
       true},
  };
  const Operations applied{"set_decorations(true)",
                           "set_outer_position(200,150)",
                           "set_inner_size(1000x700)",
                           "set_fullscreen(false)",
                           "show",
                           "set_focus"};
  for (const auto& c : cases) {
    auto persistence = in_memory({{c.key, saved}}, c.settings);
    MemoryWindow window("main");
    persistence.window_created(window);
    EXPECT_EQ(window.operations(), c.restored ? applied : Operations{}) << c.name;
    EXPECT_EQ(window.has_listeners(), c.tracked) << c.name;
    window.user_moves_to({7, 8});
    const StateCache cache = persistence.cache();
    ASSERT_EQ(cache.size(), 1u) << c.name;  // the record key's, and no other
    EXPECT_EQ(cache.at(c.key).x == 7, c.tracked) << c.name;
  }
}

TEST(WindowCreated, AWindowTrackedWithoutRestoreGetsTheDefaultRecord) {
  auto persistence = in_memory({}, {.labels_without_initial_restore = {"main"}});
  MemoryWindow window("main");
  persistence.window_created(window);
  EXPECT_EQ(window.operations(), Operations{});
  EXPECT_EQ(persistence.cache(), (StateCache{{"main", Record{}}}));
}

// --- Tracking -----------------------------------------------------------------------------------

// The window's state, and a query that fails, when an event comes.
struct EventCase {
  const char* name;
  MemoryWindow::State state;
  const char* failing;
  bool recorded;
};

// The record of a window restored from `saved` and tracked, once `event` has reached it in
// the case's state.
Record after_event(const EventCase& c, const std::function<void(MemoryWindow&)>& event) {
  auto persistence = in_memory({{"main", saved}});
  MemoryWindow window("main");
  persistence.window_created(window);
  window.state = c.state;
  window.fail(c.failing);
  event(window);
  return persistence.cache().at("main");
}

TEST(Tracking, ResizeIgnoredWhileMinimizedOrMaximizedWithFrameAndResizable) {
  const EventCase cases[] = {
      {"normal", {}, "", true},
      {"minimized", {.minimized = true}, "", false},
      {"maximized", {.maximized = true}, "", false},
      {"maximized, undecorated", {.maximized = true, .decorated = false}, "", true},
      {"maximized, not resizable", {.maximized = true, .resizable = false}, "", true},
      {"maximized, is_maximized fails", {.maximized = true}, "is_maximized", true},
      {"maximized, is_decorated fails", {.maximized = true}, "is_decorated", true},
      {"maximized, is_resizable fails", {.maximized = true}, "is_resizable", true},
      {"minimized, is_minimized fails", {.minimized = true}, "is_minimized", true},
  };
  const Record resized = with_geometry(saved, saved.x, saved.y, 1300, 900);
  for (const auto& c : cases) {
    const Record record = after_event(c, [](MemoryWindow& window) {
      window.user_resizes_to({1300, 900});
    });
    EXPECT_EQ(record, c.recorded ? resized : saved) << c.name;
  }
}

TEST(Tracking, AZeroWidthResizeIsRecorded) {
  auto persistence = in_memory({{"main", saved}});
  MemoryWindow window("main");
  persistence.window_created(window);
  window.user_resizes_to({0, 900});
  EXPECT_EQ(persistence.cache().at("main"), with_geometry(saved, saved.x, saved.y, 0, 900));
}

TEST(Tracking, MovesShiftThePositionIntoThePreviousOne) {
  auto persistence = in_memory({});
  MemoryWindow window("main");
  persistence.window_created(window);
  window.user_moves_to({300, 200});
  window.user_moves_to({-40, 250});
  const Record record = persistence.cache().at("main");
  EXPECT_EQ(record.prev_x, 300);
  EXPECT_EQ(record.prev_y, 200);
  EXPECT_EQ(record.x, -40);
  EXPECT_EQ(record.y, 250);
}

TEST(Tracking, MoveIgnoredOnlyWhileMinimized) {
  const EventCase cases[] = {
      {"normal", {}, "", true},
      {"minimized", {.minimized = true}, "", false},
      {"minimized, is_minimized fails", {.minimized = true}, "is_minimized", true},
      {"maximized", {.maximized = true}, "", true},
      {"maximized, is_maximized fails", {.maximized = true}, "is_maximized", true},
  };
  Record moved = with_geometry(saved, 500, 400, saved.width, saved.height);
  moved.prev_x = saved.x;
  moved.prev_y = saved.y;
  for (const auto& c : cases) {
    const Record record = after_event(c, [](MemoryWindow& window) {
      window.user_moves_to({500, 400});
    });
    EXPECT_EQ(record, c.recorded ? moved : saved) << c.name;
  }
}

TEST(Tracking, FlagsChooseWhatIsTracked) {
  auto persistence = in_memory({{"main", saved}}, {.flags = size_flag | visible_flag});
  MemoryWindow window("main");
  persistence.window_created(window);
  window.user_moves_to({500, 400});  // no position flag
  EXPECT_EQ(persistence.cache().at("main"), saved);
  window.user_resizes_to({1300, 900});
  window.state.visible = false;
  window.state.fullscreen = true;
  window.user_requests_close();  // size and visible only
  Record expected = with_geometry(saved, saved.x, saved.y, 1300, 900);
  expected.visible = false;
  EXPECT_EQ(persistence.cache().at("main"), expected);

  auto without_size = in_memory({{"main", saved}}, {.flags = position_flag});
  MemoryWindow other("main");
  without_size.window_created(other);
  other.user_resizes_to({1300, 900});
  EXPECT_EQ(without_size.cache().at("main"), saved);
}

TEST(Tracking, MovesAndResizesDuringARestoreChangeNothing) {
  Record record = saved;
  record.maximized = true;
  auto persistence = in_memory({{"main", record}, {"second", saved}},
                               {.labels_without_initial_restore = {"main", "second"}});
  MemoryWindow window("main");
  MemoryWindow second("second");
  persistence.window_created(window);
  persistence.window_created(second);
  // The window reports the moves and the resizes the restore makes, and keeps to a minimum
  // size larger than the saved one; the second window is moved in the middle of it all.
  window.state.minimum_size = {1200, 800};
  window.after_operation = [&](std::string_view) {
    second.user_moves_to({1, 2});
    second.user_resizes_to({3, 4});
  };
  ASSERT_TRUE(persistence.restore(window, all_state_flags));
  EXPECT_EQ(window.operations(), (Operations{"set_decorations(true)", "set_outer_position(40,30)",
                                             "set_inner_size(1000x700)", "maximize",
                                             "set_fullscreen(false)", "show", "set_focus"}));
  EXPECT_EQ(persistence.cache(), (StateCache{{"main", record}, {"second", saved}}));

  // Once the restore is over, both are tracked again.
  window.after_operation = nullptr;
  window.state.maximized = false;
  window.user_moves_to({600, 500});
  second.user_moves_to({700, 650});
  EXPECT_EQ(persistence.cache().at("main").x, 600);
  EXPECT_EQ(persistence.cache().at("second").x, 700);
}

TEST(Tracking, EventsOnTheMainThreadDuringARestoreOnAnotherChangeNothing) {
  auto persistence = in_memory({{"main", saved}, {"second", saved}},
                               {.labels_without_initial_restore = {"main", "second"}});
  MemoryWindow window("main");
  MemoryWindow second("second");
  persistence.window_created(window);
  persistence.window_created(second);
  // The restore on another thread stops after its first operation until the events here are
  // handled. (An event that did not just try the guard would wait for the cache mutex the
  // restore holds, and the test would hang rather than fail.)
  std::latch restoring(1);
  std::latch events_done(1);
  window.after_operation = [&](std::string_view operation) {
    if (operation != "set_decorations(true)") return;
    restoring.count_down();
    events_done.wait();
  };
  std::thread restore([&] { EXPECT_TRUE(persistence.restore(window, all_state_flags)); });
  restoring.wait();
  second.user_moves_to({1, 2});
  second.user_resizes_to({3, 4});
  events_done.count_down();
  restore.join();
  EXPECT_EQ(persistence.cache().at("second"), saved);
}

TEST(Tracking, ACloseRequestCapturesThePresentState) {
  auto persistence = in_memory({{"main", saved}});
  MemoryWindow window("main");
  persistence.window_created(window);
  window.state.maximized = true;
  window.state.inner_size = {1920, 1080};
  window.state.outer_position = {0, 0};
  window.state.decorated = false;
  window.user_requests_close();
  Record expected = saved;  // a maximized window keeps its recorded geometry
  expected.maximized = true;
  expected.decorated = false;
  EXPECT_EQ(persistence.cache().at("main"), expected);
}

TEST(Tracking, ACloseRequestDropsAnErrorAndKeepsWhatCameBefore) {
  auto persistence = in_memory({{"main", saved}});
  MemoryWindow window("main");
  persistence.window_created(window);
  window.state.fullscreen = true;
  window.state.visible = false;
  window.fail("is_visible");
  window.user_requests_close();
  Record expected = saved;
  expected.fullscreen = true;
  EXPECT_EQ(persistence.cache().at("main"), expected);
}

// --- Save all -----------------------------------------------------------------------------------

class SaveAll : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vornake-state-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    config_home_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(config_home_); }

  Paths paths() const {
    const auto directory = config_home_ / "com.vornake.desktop";
    return {directory, directory / ".window-state.json"};
  }

  // A persistence that writes below the temporary configuration folder.
  Persistence writing_persistence(StateCache cache, Settings settings = {}) const {
    return {std::move(settings), std::move(cache),
            [paths = paths()] { return std::optional<Paths>(paths); }};
  }

  std::optional<StateCache> written() const {
    std::ifstream file(paths().file, std::ios::binary);
    if (!file) return std::nullopt;
    return parse(std::string(std::istreambuf_iterator<char>(file), {}));
  }

  std::filesystem::path config_home_;
};

TEST_F(SaveAll, UnknownPathFailsBeforeAnythingElse) {
  auto persistence = in_memory({{"main", saved}});
  MemoryWindow window("main");
  window.fail("is_maximized");  // an update would fail with this instead
  window.state.fullscreen = true;
  platform::Window* const open[] = {&window};
  const auto saved_all = persistence.save_all(open, all_state_flags);
  ASSERT_FALSE(saved_all);
  EXPECT_EQ(saved_all.error(), "unknown path");
  EXPECT_EQ(persistence.cache().at("main"), saved);
}

TEST_F(SaveAll, TheStateCapturedAtTheCloseRequestIsWrittenAtExit) {
  auto persistence = writing_persistence({});
  {
    MemoryWindow window("main");
    persistence.window_created(window);
    window.user_moves_to({300, 200});
    window.user_resizes_to({1280, 720});
    window.state.fullscreen = true;
    window.user_requests_close();
  }  // the window is gone, and with it from the open windows
  persistence.on_exit({});
  const Record captured{.width = 1280,
                        .height = 720,
                        .x = 300,
                        .y = 200,
                        .prev_x = 100,
                        .prev_y = 50,
                        .maximized = false,
                        .visible = true,
                        .decorated = true,
                        .fullscreen = true};
  EXPECT_EQ(written(), (StateCache{{"main", captured}}));
}

TEST_F(SaveAll, UpdatesOpenWindowsAndKeepsOtherRecordsUnchanged) {
  Record old = saved;
  old.x = -900;
  old.fullscreen = true;
  auto persistence = writing_persistence({{"old", old}, {"main", saved}});
  MemoryWindow window("main");
  window.state.outer_position = {10, 20};
  platform::Window* const open[] = {&window};
  ASSERT_TRUE(persistence.save_all(open, all_state_flags));
  Record main = saved;
  main.width = 800;
  main.height = 600;
  main.x = 10;
  main.y = 20;
  EXPECT_EQ(written(), (StateCache{{"old", old}, {"main", main}}));
}

TEST_F(SaveAll, FindsAnOpenWindowByItsRecordKey) {
  auto persistence =
      writing_persistence({{"main", saved}, {"primary", saved}},
                          {.label_mapping = [](std::string_view) { return "primary"; }});
  MemoryWindow window("main");
  window.state.visible = false;
  platform::Window* const open[] = {&window};
  ASSERT_TRUE(persistence.save_all(open, visible_flag));
  Record primary = saved;
  primary.visible = false;
  EXPECT_EQ(written(), (StateCache{{"main", saved}, {"primary", primary}}));
}

TEST_F(SaveAll, AFailedUpdateFailsWithItsTextAndWritesNothing) {
  auto persistence = writing_persistence({{"main", saved}});
  MemoryWindow window("main");
  window.fail("is_fullscreen");
  platform::Window* const open[] = {&window};
  const auto saved_all = persistence.save_all(open, all_state_flags);
  ASSERT_FALSE(saved_all);
  EXPECT_EQ(saved_all.error(), "is_fullscreen failed");
  EXPECT_FALSE(std::filesystem::exists(paths().application_directory));
}

TEST_F(SaveAll, AFailedStoreIsTheResult) {
  std::ofstream(paths().application_directory) << "a file where the folder should be";
  auto persistence = writing_persistence({{"main", saved}});
  const auto saved_all = persistence.save_all({}, all_state_flags);
  ASSERT_FALSE(saved_all);
  EXPECT_FALSE(saved_all.error().empty());
  EXPECT_EQ(persistence.cache().at("main"), saved);
}

// What a run that cannot place windows writes keeps the position of the run before it, and
// the next run that can place windows puts the window back there.
TEST_F(SaveAll, WithoutPositionTheRecordKeepsItsPositionForTheNextRunThatHasOne) {
  struct Case {
    const char* name;
    MemoryWindow::State at_exit;
    Record written;
  };
  Record resized = with_geometry(saved, saved.x, saved.y, 1300, 900);
  resized.fullscreen = true;
  Record maximized = saved;
  maximized.maximized = true;
  const Case cases[] = {
      {"resized, in full screen",
       {.inner_size = {1300, 900}, .fullscreen = true, .knows_position = false},
       resized},
      {"maximized",
       {.inner_size = {1900, 1000}, .maximized = true, .knows_position = false},
       maximized},
  };
  for (const auto& c : cases) {
    auto persistence = writing_persistence({{"main", saved}});
    MemoryWindow window("main");
    window.state.knows_position = false;
    persistence.window_created(window);
    window.state = c.at_exit;
    window.user_resizes_to(c.at_exit.inner_size);
    window.user_moves_to({640, 480});
    platform::Window* const open[] = {&window};
    persistence.on_exit(open);
    const auto written_cache = written();
    ASSERT_EQ(written_cache, (StateCache{{"main", c.written}})) << c.name;

    auto next = in_memory(*written_cache);
    MemoryWindow placed("main");
    ASSERT_TRUE(next.restore(placed, all_state_flags)) << c.name;
    const Operations& done = placed.operations();
    const std::string back =
        c.written.maximized ? "set_outer_position(40,30)" : "set_outer_position(200,150)";
    EXPECT_NE(std::ranges::find(done, back), done.end()) << c.name;
  }
}

}  // namespace
}  // namespace vornake::window_state
