// The window shell on this platform, with a real display and a real web engine. Each test runs
// an application in a child process, which reports what it saw on standard error and ends
// through the shell's own exit path; the test reads that report and the exit status.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/application.h"
#include "window_state/persistence.h"

namespace vornake::platform {
namespace {

constexpr const char* scheme = "vornake-test";
constexpr const char* origin = "vornake-test://localhost";

void say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stderr);
  std::fflush(stderr);
}

bool on_main_thread() { return ::syscall(SYS_gettid) == ::getpid(); }

}  // namespace
}  // namespace vornake::platform

// Every answer the backend gives a page's scheme request passes here first (the test links with
// --wrap for it), so that every test shows it is given on the main thread.
extern "C" void __real_webkit_uri_scheme_request_finish_with_response(void* request,
                                                                      void* response);
extern "C" void __wrap_webkit_uri_scheme_request_finish_with_response(void* request,
                                                                      void* response) {
  if (!vornake::platform::on_main_thread()) {
    vornake::platform::say("a scheme request was answered off the main thread");
  }
  __real_webkit_uri_scheme_request_finish_with_response(request, response);
}

namespace vornake::platform {
namespace {

// The pages of the test scheme. Each reports through the message handler "report".
const std::map<std::string, std::string>& pages() {
  static const std::map<std::string, std::string> served{
      {"/fetch.html", R"html(<script>
        const post = (path, body) => fetch(path, {method: "POST", headers: {"X-Test": "yes"}, body})
          .then(async (r) => `${r.status} ${r.headers.get("X-Answer")} ${await r.text()}`);
        const x = (count) => "x".repeat(count);
        Promise.all([post("/read", "hello"), post("/read", x(100001)),
                     post("/size", x(100000)), post("/size", x(100001))])
          .then((answers) => report(answers.join(" | ")))
          .catch((e) => report(`failed: ${e}`));
        function report(text) { window.webkit.messageHandlers.report.postMessage(text); }
      </script>)html"},
      {"/frames.html", R"html(<iframe src="/frame.html"
          onload="window.webkit.messageHandlers.report.postMessage({done: true})"></iframe>)html"},
      {"/frame.html", "<p>frame</p>"},
      {"/pending.html", R"html(<script>
        fetch("/unanswered"); fetch("/late");
        window.webkit.messageHandlers.report.postMessage("sent");
      </script>)html"},
      {"/media.html", R"html(<script>
        const ask = (constraints) => navigator.mediaDevices.getUserMedia(constraints)
          .then((stream) => stream.getTracks().map((t) => t.kind).sort().join("+"),
                (error) => error.name);
        (async () => {
          const seen = [];
          for (const c of [{audio: true}, {audio: true, video: true}, {video: true}]) {
            seen.push(await ask(c));
          }
          window.webkit.messageHandlers.report.postMessage(seen.join(" "));
        })();
      </script>)html"},
      {"/to-archive.html", R"html(<script>
        addEventListener("load", () => { location.href = "/archive.zip"; });
      </script>)html"},
      {"/many-pending.html", R"html(<script>
        const settled = [];
        for (let i = 0; i <= 100; ++i) {
          fetch(`/unanswered?${i}`).then(() => settled.push(`${i} answered`),
                                         (e) => settled.push(`${i} failed: ${e.name}`));
        }
        // Answered after all of them: by then whatever happened to them has reached the page.
        fetch("/frame.html").then(() => window.webkit.messageHandlers.report.postMessage(
            settled.join(", ")));
      </script>)html"},
      {"/next.html",
       R"html(<script>window.webkit.messageHandlers.report.postMessage("next");</script>)html"},
      {"/size.html", R"html(<script>
        requestAnimationFrame(() => requestAnimationFrame(() =>
          window.webkit.messageHandlers.report.postMessage(`${innerWidth} x ${innerHeight}`)));
      </script>)html"},
  };
  return served;
}

SchemeResponse html(const std::string& body) {
  return {.headers = {{"Content-Type", "text/html"}}, .body = body};
}

std::string path_of(const std::string& url) { return url.substr(std::string(origin).size()); }

// Serves the pages; `other` answers every other path.
CustomScheme test_scheme(std::function<void(SchemeRequest, SchemeResponder)> other = nullptr) {
  return {
      .name = scheme,
      .handler =
          [other = std::move(other)](SchemeRequest request, SchemeResponder responder) {
            const auto page = pages().find(path_of(request.url));
            if (page != pages().end()) {
              std::move(responder).respond(html(page->second));
            } else if (other) {
              other(std::move(request), std::move(responder));
            } else {
              std::move(responder).respond({.status = 404});
            }
          },
  };
}

WindowSettings window_settings() {
  return {.label = "main", .title = "test", .inner_size = {640, 480}, .min_inner_size = {1, 1}};
}

// Builds the application and runs it; `ready` creates what the test needs. Never returns.
[[noreturn]] void run(ApplicationSettings settings, Application::Events events) {
  auto application = create_application(std::move(settings));
  if (!application) {
    say("cannot create the application: " + application.error().text);
    std::abort();
  }
  (*application)->run(std::move(events));
}

void create_or_abort(Application& application, WebViewSettings web_view) {
  if (auto created = application.create_window(window_settings(), web_view); !created) {
    say("cannot create the window: " + created.error().text);
    std::abort();
  }
}

class WindowShellTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(WindowShellTest, TheMenuIsBuiltWithTheRunningNameAndItsErrorFailsTheApplication) {
  const auto scenario = [] {
    auto application = create_application(
        {.identity = {.product_name = "Vornake"},
         .menu = [](std::string_view running_name) -> std::expected<MenuModel, Error> {
           say("running name: " + std::string(running_name));
           return std::unexpected(Error{"no menu today"});
         }});
    say(application ? std::string("created") : "error: " + application.error().text);
    std::exit(0);
  };
  EXPECT_EXIT(scenario(), testing::ExitedWithCode(0),
              "^running name: Vornake\nerror: no menu today\n$");
}

TEST_F(WindowShellTest, ACustomSchemeAnswersAFetchLaterFromAnotherThreadWithItsWindowAndBody) {
  const auto scenario = [] {
    auto echo = [](SchemeRequest request, SchemeResponder responder) {
      std::string header;
      for (const auto& [name, value] : request.headers) {
        if (name == "X-Test") header = value;
      }
      // The body is asked here, on the main thread, within a limit larger than what is taken
      // of WebKit's stream at once.
      constexpr std::size_t limit = 100000;
      const auto fault = [](BodyError error) {
        return error == BodyError::too_large ? "too large" : "unreadable";
      };
      std::string body;
      if (path_of(request.url) == "/size") {
        const auto size = std::move(request.body).size_within(limit);
        body = size ? std::to_string(*size) + " bytes" : fault(size.error());
      } else {
        const auto bytes = std::move(request.body).read(limit);
        body = bytes ? *bytes : fault(bytes.error());
      }
      std::thread([request = std::move(request), header, body,
                   responder = std::move(responder)]() mutable {
        std::move(responder).respond({
            .status = 202,
            .headers = {{"X-Answer", "answered"}, {"Access-Control-Expose-Headers", "X-Answer"}},
            .body = request.method + " " + header + " " + body + " from " +
                    request.window_label.value_or("no window"),
        });
      }).detach();
    };
    run({.schemes = {test_scheme(echo)}}, {.ready = [](Application& application) {
          create_or_abort(
              application,
              {.url = std::string(origin) + "/fetch.html",
               .message_handlers = {{"report", [&application](const ScriptMessage& m, WebView&) {
                                       say("report: " + m.body);
                                       application.quit();
                                     }}}});
        }});
  };
  EXPECT_EXIT(scenario(), testing::ExitedWithCode(0),
              "report: 202 answered POST yes hello from main \\| "
              "202 answered POST yes too large from main \\| "
              "202 answered POST yes 100000 bytes from main \\| "
              "202 answered POST yes too large from main\n");
}

TEST_F(WindowShellTest, UserScriptsRunInTheMainFrameOnlyAndMessagesCarryTheirBody) {
  const auto scenario = [] {
    run({.schemes = {test_scheme()}}, {.ready = [](Application& application) {
          create_or_abort(
              application,
              {.url = std::string(origin) + "/frames.html",
               .user_scripts = {{.source = "window.webkit.messageHandlers.report.postMessage("
                                           "'script in ' + location.pathname);"}},
               .message_handlers = {
                   {"report", [&application](const ScriptMessage& message, WebView&) {
                      say("report: " + message.body + " from " + message.frame_url);
                      if (message.body == R"({"done":true})") application.quit();
                    }}}});
        }});
  };
  const std::string main_page = std::string(origin) + "/frames.html";
  EXPECT_EXIT(scenario(), testing::ExitedWithCode(0),
              "^report: script in /frames.html from " + main_page +
                  "\nreport: " + R"(\{"done":true\})" + " from " + main_page + "\n$");
}

TEST_F(WindowShellTest, PostRunsWorkOnTheMainThreadFromAnyThread) {
  const auto scenario = [] {
    run({},
        {.ready =
             [](Application& application) {
               std::thread([&application] {
                 application.post([&application, posted_on_main = on_main_thread()] {
                   say(std::string("posted from the main thread: ") +
                       (posted_on_main ? "yes" : "no"));
                   say(std::string("ran on the main thread: ") + (on_main_thread() ? "yes" : "no"));
                   application.quit();
                 });
               }).detach();
             },
         .exit = [](Application&) { say("exit event"); }});
  };
  EXPECT_EXIT(scenario(), testing::ExitedWithCode(0),
              "^posted from the main thread: no\nran on the main thread: yes\nexit event\n$");
}

TEST_F(WindowShellTest, QuitRunsTheExitEventOnceAndTheStateFileIsSaved) {
  const std::filesystem::path file = std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) /
                                     "com.vornake.test" / ".window-state.json";
  std::filesystem::remove(file);
  const auto scenario = [] {
    // Lives until the process ends inside run().
    static window_state::Persistence window_state({.identifier = "com.vornake.test"});
    run({.identity = {.identifier = "com.vornake.test"}, .schemes = {test_scheme()}},
        {.ready =
             [](Application& application) {
               create_or_abort(application, {.url = std::string(origin) + "/frame.html"});
               // Twice: the application ends once.
               application.post([&application] { application.quit(); });
               application.post([&application] { application.quit(); });
             },
         .window_created = [](Window& window) { window_state.window_created(window); },
         .exit =
             [](Application& ending) {
               say("exit event");
               window_state.on_exit(ending.windows());
             }});
  };
  EXPECT_EXIT(scenario(), testing::ExitedWithCode(0), "^exit event\n$");
  std::ifstream saved(file);
  const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find(R"("main": {)"), std::string::npos) << text;
}

TEST_F(WindowShellTest, UnansweredAndLateRequestsOutliveTheirPageHarmlessly) {
  const auto scenario = [] {
    static std::optional<SchemeResponder> late;
    auto keep = [](SchemeRequest request, SchemeResponder responder) {
      // The unanswered request's responder is dropped here; the late one is kept.
      if (path_of(request.url) == "/late") late.emplace(std::move(responder));
    };
    run({.schemes = {test_scheme(keep)}}, {.ready = [](Application& application) {
          create_or_abort(
              application,
              {.url = std::string(origin) + "/pending.html",
               .message_handlers = {
                   {"report", [&application](const ScriptMessage& message, WebView& view) {
                      say("report: " + message.body);
                      if (message.body == "sent") {
                        view.evaluate_script("location.href = '/next.html'");
                      } else {
                        // The page that asked has gone.
                        std::move(*late).respond(html("too late"));
                        application.post([&application] { application.quit(); });
                      }
                    }}}});
        }});
  };
  EXPECT_EXIT(scenario(), testing::ExitedWithCode(0), "^report: sent\nreport: next\n$");
}

TEST_F(WindowShellTest, AnAnswerFromAnotherThreadAfterTheEventLoopHasEndedWaitsForIt) {
  // Once the event loop has ended, nothing runs the main context: an answer from another
  // thread that ran its work at once would call WebKit off the main thread.
  const auto scenario = [] {
    static std::optional<SchemeResponder> late;
    auto keep = [](SchemeRequest request, SchemeResponder responder) {
      if (path_of(request.url) == "/late") late.emplace(std::move(responder));
    };
    run({.schemes = {test_scheme(keep)}},
        {.ready =
             [](Application& application) {
               create_or_abort(
                   application,
                   {.url = std::string(origin) + "/pending.html",
                    .message_handlers = {{"report", [&application](const ScriptMessage&, WebView&) {
                                            if (late) application.quit();
                                          }}}});
             },
         .exit =
             [](Application&) {
               std::thread([] { std::move(*late).respond(html("answered at the end")); }).join();
               say("answered from another thread");
             }});
  };
  EXPECT_EXIT(scenario(), testing::ExitedWithCode(0), "^answered from another thread\n$");
}

TEST_F(WindowShellTest, BeyondTheUnansweredRequestsKeptPerViewTheOldestFails) {
  const auto scenario = [] {
    run({.schemes = {test_scheme([](SchemeRequest, SchemeResponder) {})}},
        {.ready = [](Application& application) {
          create_or_abort(
              application,
              {.url = std::string(origin) + "/many-pending.html",
               .message_handlers = {{"report", [&application](const ScriptMessage& m, WebView&) {
                                       say("report: " + m.body);
                                       application.quit();
                                     }}}});
        }});
  };
  // 101 requests, one more than a view keeps.
  EXPECT_EXIT(scenario(), testing::ExitedWithCode(0), "^report: 0 failed: TypeError\n$");
}

// The menu bar is hidden until Alt or a menu's key shows it: as the window opens, the page is
// the whole window.
TEST_F(WindowShellTest, TheMenuBarIsHiddenAtFirstSoThePageFillsTheWindow) {
  const auto scenario = [] {
    const MenuModel menu{
        .submenus = {{.title = "App",
                      .entries = {{.kind = MenuEntryKind::quit,
                                   .title = "Quit App",
                                   .key_equivalent = KeyEquivalent{.modifiers = {.command = true},
                                                                   .key = 'q'}}}}}};
    run({.schemes = {test_scheme()}, .menu = [menu](std::string_view) { return menu; }},
        {.ready = [](Application& application) {
          create_or_abort(application,
                          {.url = std::string(origin) + "/size.html",
                           .message_handlers = {
                               {"report", [&application](const ScriptMessage& message, WebView&) {
                                  say("page: " + message.body);
                                  application.quit();
                                }}}});
        }});
  };
  EXPECT_EXIT(scenario(), testing::ExitedWithCode(0), "^page: 640 x 480\n$");
}

TEST_F(WindowShellTest, TheWebViewHandleEvaluatesScriptsAndKnowsItsUrl) {
  const auto scenario = [] {
    run({.schemes = {test_scheme()}}, {.ready = [](Application& application) {
          create_or_abort(
              application,
              {.url = std::string(origin) + "/next.html",
               .message_handlers = {{"report", [&application](const ScriptMessage&, WebView& view) {
                                       say("url: " + view.url());
                                       view.evaluate_script(
                                           "[location.pathname, 6 * 7]",
                                           [&application](std::expected<std::string, Error> r) {
                                             say("result: " + r.value_or("error"));
                                             application.quit();
                                           });
                                     }}}});
        }});
  };
  EXPECT_EXIT(scenario(), testing::ExitedWithCode(0),
              std::string("^url: ") + origin + "/next.html\nresult: \\[\"/next.html\",42\\]\n$");
}

// WebKit's simulated devices stand in for a camera and a microphone, which the test machine
// lacks; the handler's decisions reach the page.
TEST_F(WindowShellTest, MediaCaptureRequestsReachTheirHandlerAndItsDecisionsTheirPage) {
  const auto scenario = [] {
    run({.schemes = {test_scheme()}}, {.ready = [](Application& application) {
          create_or_abort(
              application,
              {.url = std::string(origin) + "/media.html",
               .preferences = {.media_stream = true, .mock_capture_devices = true},
               .message_handlers = {{"report",
                                     [&application](const ScriptMessage& message, WebView&) {
                                       say("page: " + message.body);
                                       application.quit();
                                     }}},
               .handlers = {.media_capture = [](const MediaCaptureRequest& request) {
                 say(std::string("asked:") + (request.audio ? " audio" : "") +
                     (request.video ? " video" : ""));
                 return request.video ? PermissionDecision::deny : PermissionDecision::grant;
               }}});
        }});
  };
  EXPECT_EXIT(scenario(), testing::ExitedWithCode(0),
              "^asked: audio\nasked: audio video\nasked: video\n"
              "page: audio NotAllowedError NotAllowedError\n$");
}

// Told to show a response it cannot display, WebKitGTK would show its bytes as text in place
// of the page; the load fails instead and the page stays, as with WebKit on macOS.
TEST_F(WindowShellTest, AResponseTheEngineCannotShowFailsToLoadAndThePageStays) {
  const auto scenario = [] {
    const auto archive = [](SchemeRequest, SchemeResponder responder) {
      std::move(responder).respond(
          {.headers = {{"Content-Type", "application/zip"}}, .body = "PK\x03\x04 not a page"});
    };
    const auto kind_name = [](LoadFailureKind kind) {
      return kind == LoadFailureKind::cancelled ? "cancelled" : "not cancelled";
    };
    run({.schemes = {test_scheme(archive)}}, {.ready = [&](Application& application) {
          create_or_abort(
              application,
              {.url = std::string(origin) + "/to-archive.html",
               .handlers = {
                   .response =
                       [](const ResponseRequest& response) {
                         if (!response.can_show) say("response: " + response.mime_type);
                         return ResponseDecision::show;
                       },
                   .load_finished =
                       [&application](const std::string& url, WebView&) {
                         if (url.ends_with(".zip")) {
                           say("shown: " + url);
                           application.quit();
                         }
                       },
                   .load_failed =
                       [&application, kind_name](const LoadFailure& failure, WebView& view) {
                         say(std::string("failed: ") + kind_name(failure.kind));
                         view.evaluate_script(
                             "location.pathname",
                             [&application](std::expected<std::string, Error> where) {
                               say("page: " + where.value_or("error"));
                               application.quit();
                             });
                       },
               }});
        }});
  };
  EXPECT_EXIT(scenario(), testing::ExitedWithCode(0),
              "^response: application/zip\nfailed: cancelled\npage: \"/to-archive.html\"\n$");
}

TEST_F(WindowShellTest, TheMouseBackAndForwardButtonsReachTheirHandler) {
  const auto scenario = [] {
    static int events = 0;
    run({.schemes = {test_scheme()}}, {.ready = [](Application& application) {
          create_or_abort(
              application,
              {.url = std::string(origin) + "/next.html",
               .message_handlers = {{"report",
                                     [](const ScriptMessage&, WebView&) {
                                       // A user's clicks, from outside, over the web view.
                                       std::thread([] {
                                         if (std::system(
                                                 "xdotool mousemove 50 50 click 8 click 9") != 0) {
                                           say("xdotool failed");
                                         }
                                       }).detach();
                                     }}},
               .handlers = {
                   .mouse_button = [&application](const MouseButtonEvent& event, WebView&) {
                     say(std::string(event.button == ExtraMouseButton::back ? "back" : "forward") +
                         (event.phase == MouseButtonPhase::press ? " press" : " release"));
                     if (++events == 4) application.quit();
                     return MouseButtonDecision::handled;
                   }}});
        }});
  };
  EXPECT_EXIT(scenario(), testing::ExitedWithCode(0),
              "^back press\nback release\nforward press\nforward release\n$");
}

// The system's network monitor tells of every change of the routes, with whether the network
// is available after it: only a change from unavailable to available reaches the handler.
TEST_F(WindowShellTest, TheNetworkComingBackIsToldToItsHandler) {
  const auto scenario = [] {
    run({.schemes = {test_scheme()}}, {.ready = [](Application& application) {
          const auto change_network = [&application](const ScriptMessage&, WebView&) {
            for (const bool available : {false, true, true, false, false, true}) {
              say(available ? "changed: available" : "changed: unavailable");
              g_signal_emit_by_name(g_network_monitor_get_default(), "network-changed",
                                    gboolean{available});
            }
            application.quit();
          };
          create_or_abort(application, {.url = std::string(origin) + "/next.html",
                                        .message_handlers = {{"report", change_network}},
                                        .handlers = {.network_available = [](WebView& view) {
                                          say("network back at " + path_of(view.url()));
                                        }}});
        }});
  };
  EXPECT_EXIT(scenario(), testing::ExitedWithCode(0),
              "^changed: unavailable\n"
              "changed: available\nnetwork back at /next.html\n"
              "changed: available\n"
              "changed: unavailable\nchanged: unavailable\n"
              "changed: available\nnetwork back at /next.html\n$");
}

// Files dragged from another application's window (the drag source, driving the mouse) onto
// the web view at (320, 240), then released there or, `leaving`, away from the window. The
// handler is told enter, then over, then drop or leave, each once, in order, with the files'
// paths on enter and drop; consecutive overs are told as one line. The application ends once
// the drag source has ended and the handler has been told the drop or the leave.
[[noreturn]] void drag_files_onto_the_view(std::vector<std::string> uris, bool leaving) {
  struct Drag {
    std::vector<std::string> uris;
    bool leaving = false;
    std::optional<DropPhase> last{};
    bool source_ended = false;
    bool finished = false;
  };
  static Drag drag;
  drag = {.uris = std::move(uris), .leaving = leaving};
  static Application* application = nullptr;
  const auto quit_once_done = [] {
    if (drag.source_ended && drag.finished) application->quit();
  };
  const auto tell = [quit_once_done](const DropEvent& event) {
    constexpr const char* names[] = {"enter", "over", "drop", "leave"};
    if (event.phase != DropPhase::over || drag.last != DropPhase::over) {
      std::string line = names[static_cast<int>(event.phase)];
      for (const std::string& path : event.paths) line += " [" + path + "]";
      if (event.phase != DropPhase::leave) {
        line += " at " + std::to_string(int(event.x)) + "," + std::to_string(int(event.y));
      }
      say(line);
    }
    drag.last = event.phase;
    if (event.phase == DropPhase::drop || event.phase == DropPhase::leave) {
      drag.finished = true;
      quit_once_done();
    }
    return DropDecision::claim;
  };
  const auto start_dragging = [quit_once_done](const ScriptMessage&, WebView&) {
    std::thread([quit_once_done] {
      std::string command = std::string(VORNAKE_DRAG_SOURCE) + " --window 700,0 --over 320,240";
      if (drag.leaving) command += " --release-at 1200,700";
      for (const std::string& uri : drag.uris) command += " '" + uri + "'";
      // Its lines go to standard output; the test reads standard error.
      const int status = std::system((command + " >/dev/null").c_str());
      application->post([status, quit_once_done] {
        say("drag source: " + std::to_string(status));
        drag.source_ended = true;
        quit_once_done();
      });
    }).detach();
  };
  run({.schemes = {test_scheme()}}, {.ready = [tell, start_dragging](Application& running) {
        application = &running;
        create_or_abort(running, {.url = std::string(origin) + "/next.html",
                                  .message_handlers = {{"report", start_dragging}},
                                  .handlers = {.drop = tell}});
      }});
}

TEST_F(WindowShellTest, FilesDraggedOntoTheViewReachTheDropHandler) {
  // The home folder is this run's own (with_display.py).
  const std::filesystem::path folder = std::filesystem::path(std::getenv("HOME")) / "drop";
  std::filesystem::create_directories(folder);
  const std::string folder_uri = "file://" + folder.string() + "/";
  for (const char* name : {"notes.txt", "two words é.txt"}) {
    std::ofstream(folder / name) << name << "\n";
  }
  const std::string notes = (folder / "notes.txt").string();
  const std::string two_words = (folder / "two words é.txt").string();
  // The source moves between the point and the pixel beside it.
  const std::string at = " at (320,240|321,241)\n";
  const std::string one = " \\[" + notes + "\\]";
  const std::string two = one + " \\[" + two_words + "\\]";
  for (const auto& [uris, leaving, paths] : {
           std::tuple{std::vector{folder_uri + "notes.txt"}, false, one},
           std::tuple{
               std::vector{folder_uri + "notes.txt", folder_uri + "two%20words%20%C3%A9.txt"},
               false, two},
           std::tuple{std::vector{folder_uri + "notes.txt"}, true, one},
       }) {
    const std::string end = leaving ? "leave\n" : "drop" + paths + at;
    EXPECT_EXIT(drag_files_onto_the_view(uris, leaving), testing::ExitedWithCode(0),
                "^enter" + paths + at + "over" + at + end + "drag source: 0\n$");
  }
}

}  // namespace
}  // namespace vornake::platform

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
