// The application's rules, which every backend shares, against an application in memory. The
// tests that run its event loop are death tests: the application ends the process, and what
// its listeners heard, written to standard error as it happened, is compared at the end.
#include "platform/application.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/fakes/memory_application.h"
#include "tests/fakes/memory_window.h"

namespace vornake::platform {
namespace {

using fakes::MemoryApplication;
using testing::ExitedWithCode;

const WindowSettings main_window{.label = "main", .title = "Vornake"};

// Each thing heard ends with ";", so that a whole run reads as one line.
void hear(const std::string& what) { std::fputs((what + ";").c_str(), stderr); }

// Creates the window labelled `label`, saying so if that fails.
void create(Application& application, const std::string& label) {
  WindowSettings window = main_window;
  window.label = label;
  if (auto created = application.create_window(window, {}); !created) {
    hear("failed: " + created.error().text);
  }
}

// Says what happened to the windows after `since` entries of the log.
void hear_window_log(const MemoryApplication& application, std::size_t since = 0) {
  for (std::size_t i = since; i < application.window_log().size(); ++i) {
    hear(application.window_log()[i]);
  }
}

TEST(ApplicationRules, WindowLabelsAreUnique) {
  MemoryApplication application;
  ASSERT_TRUE(application.create_window(main_window, {}));
  Window* first = application.windows().front();
  const auto again = application.create_window(main_window, {});
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().text, "a window labelled \"main\" already exists");
  ASSERT_EQ(application.windows().size(), 1u);
  EXPECT_EQ(application.windows().front(), first);
  EXPECT_EQ(application.window_log(), std::vector<std::string>{"main: set_focus"});
}

TEST(ApplicationRules, TheCreatedListenersSeeAWindowBeforeItIsFirstShown) {
  EXPECT_EXIT(
      {
        MemoryApplication application;
        application.run({
            .ready =
                [&](Application& app) {
                  create(app, "main");
                  hear_window_log(application);
                  app.quit();
                },
            .window_created =
                [&](Window& window) {
                  hear("created " + std::string(window.label()) + ", " +
                       std::to_string(application.windows().size()) + " open, " +
                       std::to_string(application.window_log().size()) + " operations");
                  static_cast<void>(window.set_decorations(false));
                },
        });
      },
      ExitedWithCode(0),
      "^created main, 1 open, 0 operations;main: set_decorations\\(false\\);main: set_focus;$");
}

TEST(ApplicationRules, AWindowTheCreatedListenersClosedIsNotShown) {
  EXPECT_EXIT(
      {
        MemoryApplication application;
        application.run({
            .ready =
                [&](Application& app) {
                  create(app, "main");
                  hear(std::to_string(app.windows().size()) + " open");
                  hear_window_log(application);
                },
            .window_created = [&](Window&) { application.user_closes("main"); },
            .exit = [](Application&) { hear("exit"); },
        });
      },
      ExitedWithCode(0), "^exit;0 open;$");
}

TEST(ApplicationRules, TheLastWindowClosingEndsTheApplicationUnlessAskedToStay) {
  struct Case {
    const char* name;
    std::function<ExitAnswer()> exit_requested;
    const char* heard;
  };
  const Case cases[] = {
      {"no listener", nullptr, "^b closed;exit;a closed;$"},
      {"exit",
       [] {
         hear("exit requested");
         return ExitAnswer::exit;
       },
       "^b closed;exit requested;exit;a closed;$"},
      {"stay",
       [] {
         hear("exit requested");
         return ExitAnswer::stay;
       },
       "^b closed;exit requested;a closed;still running;exit;$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          MemoryApplication application;
          application.run({
              .ready =
                  [&](Application& app) {
                    create(app, "a");
                    create(app, "b");
                    application.user_closes("b");
                    hear("b closed");
                    application.user_closes("a");
                    hear("a closed");
                    app.post([&app] {
                      hear("still running");
                      app.quit();
                    });
                  },
              .exit_requested = c.exit_requested,
              .exit = [](Application&) { hear("exit"); },
          });
        },
        ExitedWithCode(0), c.heard);
  }
}

TEST(ApplicationRules, TheExitEventRunsOnce) {
  // The application ends when told to quit, from inside its loop, and again when the loop
  // returns; quitting from the exit event asks a third time.
  EXPECT_EXIT(
      {
        MemoryApplication application;
        application.run({
            .ready =
                [](Application& app) {
                  app.quit();
                  app.quit();
                },
            .exit =
                [](Application& app) {
                  hear("exit");
                  app.quit();
                },
        });
      },
      ExitedWithCode(0), "^exit;$");
}

TEST(ApplicationRules, AReopenIsAnsweredByItsListenerOrWithWhatItCarried) {
  MemoryApplication silent;
  EXPECT_TRUE(silent.system_reopens(true));
  EXPECT_FALSE(silent.system_reopens(false));
  EXPECT_EXIT(
      {
        MemoryApplication application;
        application.run({
            .ready =
                [&](Application& app) {
                  hear(application.system_reopens(true) ? "shown" : "not shown");
                  app.quit();
                },
            .reopen = [](bool) { return false; },
        });
      },
      ExitedWithCode(0), "^not shown;$");
}

TEST(ApplicationRules, AHandOverPresentsEveryWindowEvenWhenOneCannotBe) {
  MemoryApplication application;
  for (const char* label : {"main", "other"}) {
    WindowSettings window = main_window;
    window.label = label;
    ASSERT_TRUE(application.create_window(window, {}));
  }
  const auto presented = [&application] {
    const std::size_t since = application.window_log().size();
    application.later_start_hands_over();
    return std::vector<std::string>(application.window_log().begin() + since,
                                    application.window_log().end());
  };
  EXPECT_EQ(presented(), (std::vector<std::string>{"main: set_focus", "other: set_focus"}));
  static_cast<fakes::MemoryWindow*>(application.windows().front())->fail("set_focus");
  EXPECT_EQ(presented(), std::vector<std::string>{"other: set_focus"});
  // Nothing closes or ends.
  EXPECT_EQ(application.windows().size(), 2u);
}

}  // namespace
}  // namespace vornake::platform
