#include "src/web_content/page_recovery.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace vornake {
namespace {

using platform::LoadFailureKind;
using platform::WebProcessEnd;

constexpr const char* app_host = "app.vornake.com";
constexpr const char* app = "https://app.vornake.com/app";

// Records what is asked of it; work scheduled for later runs when the test says.
class FakeWebView final : public platform::WebView {
 public:
  void evaluate_script(const std::string&,
                       std::function<void(std::expected<std::string, platform::Error>)>) override {
    calls.push_back("evaluate");
  }
  void load(const std::string& url) override { calls.push_back("load " + url); }
  void show_substitute_page(const std::string& html, const std::string& url) override {
    calls.push_back("waiting page for " + url);
    substitutes.push_back(html);
  }
  void run_later(std::chrono::milliseconds delay,
                 std::function<void(platform::WebView&)> work) override {
    calls.push_back("after " + std::to_string(delay.count()) + " ms");
    scheduled.push_back(std::move(work));
  }
  void reload() override { calls.push_back("reload"); }
  void go_back() override { calls.push_back("back"); }
  void go_forward() override { calls.push_back("forward"); }
  std::string url() const override { return app; }

  // Runs the work scheduled so far, oldest first, as its times come.
  void run_scheduled() {
    std::deque<std::function<void(platform::WebView&)>> due;
    due.swap(scheduled);
    for (auto& work : due) work(*this);
  }

  std::vector<std::string> calls;
  std::vector<std::string> substitutes;
  std::deque<std::function<void(platform::WebView&)>> scheduled;
};

struct Recovered {
  platform::WebViewHandlers handlers;
  FakeWebView web_view;

  Recovered() {
    const PageRecovery recovery(app_host);
    handlers = {
        .load_finished = recovery.load_finished_handler(),
        .load_failed = recovery.load_failed_handler(),
        .web_process_ended = recovery.web_process_ended_handler(),
        .network_available = recovery.network_available_handler(),
    };
  }
};

using Step = std::function<void(Recovered&)>;

Step failed(std::string url, LoadFailureKind kind) {
  return [url = std::move(url), kind](Recovered& r) {
    r.handlers.load_failed({.url = url, .kind = kind, .message = "failed"}, r.web_view);
  };
}
Step unreachable(std::string url = app) {
  return failed(std::move(url), LoadFailureKind::unreachable);
}
Step finished(std::string url = app) {
  return [url = std::move(url)](Recovered& r) { r.handlers.load_finished(url, r.web_view); };
}
const Step network = [](Recovered& r) { r.handlers.network_available(r.web_view); };
const Step time_passes = [](Recovered& r) { r.web_view.run_scheduled(); };

TEST(PageRecovery, AnUnreachableAppIsRetriedBehindTheWaitingPage) {
  const std::string waiting = std::string("waiting page for ") + app;
  const std::string load = std::string("load ") + app;
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"a failure shows the waiting page and retries after 1 s",
       {unreachable(), time_passes},
       {waiting, "after 1000 ms", load}},
      {"the app loading ends the waiting and the next wait is 1 s again",
       {unreachable(), time_passes, unreachable(), time_passes, finished(), unreachable()},
       {waiting, "after 1000 ms", load, waiting, "after 2000 ms", load, waiting, "after 1000 ms"}},
      {"the app loading before the retry's time leaves nothing to retry",
       {unreachable(), finished(), time_passes},
       {waiting, "after 1000 ms"}},
      {"the network coming back retries at once and the retry due later does nothing",
       {unreachable(), network, time_passes, unreachable()},
       {waiting, "after 1000 ms", load, waiting, "after 2000 ms"}},
      {"the network coming back with nothing waiting does nothing",
       {network, unreachable(), finished(), network},
       {waiting, "after 1000 ms"}},
      {"another page of the app is retried as itself",
       {unreachable("https://app.vornake.com/app/links.html?x=1"), time_passes},
       {"waiting page for https://app.vornake.com/app/links.html?x=1", "after 1000 ms",
        "load https://app.vornake.com/app/links.html?x=1"}},
      {"a cancelled load is no failure", {failed(app, LoadFailureKind::cancelled)}, {}},
      {"other failures are left as the engine shows them",
       {failed(app, LoadFailureKind::other)},
       {}},
      {"a page of another host finishing is not the app: the retry still comes, the wait grows",
       {unreachable(), finished("https://elsewhere.example/app"), finished("not a url"),
        time_passes, unreachable()},
       {waiting, "after 1000 ms", load, waiting, "after 2000 ms"}},
      {"pages of other hosts are not retried",
       {unreachable("https://elsewhere.example/app"), unreachable("not a url"), network},
       {}},
  };
  for (const Case& c : cases) {
    Recovered recovered;
    for (const Step& step : c.steps) step(recovered);
    EXPECT_EQ(recovered.web_view.calls, c.calls) << c.name;
  }
}

TEST(PageRecovery, RetriesWaitTwiceAsLongEachTimeUpToThirtySeconds) {
  Recovered recovered;
  std::vector<std::string> waits;
  for (int attempt = 0; attempt < 8; ++attempt) {
    unreachable()(recovered);
    waits.push_back(recovered.web_view.calls.at(recovered.web_view.calls.size() - 1));
    time_passes(recovered);
  }
  EXPECT_EQ(waits, (std::vector<std::string>{"after 1000 ms", "after 2000 ms", "after 4000 ms",
                                             "after 8000 ms", "after 16000 ms", "after 30000 ms",
                                             "after 30000 ms", "after 30000 ms"}));
}

TEST(PageRecovery, TheWaitingPageIsSelfContainedAndSaysWhatHappens) {
  Recovered recovered;
  unreachable()(recovered);
  ASSERT_EQ(recovered.web_view.substitutes.size(), 1U);
  const std::string& page = recovered.web_view.substitutes.front();
  EXPECT_EQ(page, waiting_page());
  EXPECT_NE(page.find("cannot reach the app"), std::string::npos);
  EXPECT_NE(page.find("keep trying automatically"), std::string::npos);
  for (const char* remote : {"http:", "https:", "//", "src=", "href=", "url(", "@import"}) {
    EXPECT_EQ(page.find(remote), std::string::npos) << remote;
  }
}

TEST(PageRecovery, AnEndedProcessReloadsThePageThreeTimesAtMost) {
  Recovered recovered;
  const auto ended = [&](WebProcessEnd end) {
    recovered.handlers.web_process_ended(end, recovered.web_view);
  };
  ended(WebProcessEnd::ended_by_shell);
  EXPECT_EQ(recovered.web_view.calls, std::vector<std::string>{}) << "the shell's own doing";
  ended(WebProcessEnd::crashed);
  ended(WebProcessEnd::exceeded_memory_limit);
  ended(WebProcessEnd::crashed);
  EXPECT_EQ(recovered.web_view.calls, (std::vector<std::string>{"reload", "reload", "reload"}));
  // Within the same minute: the page is left as it is.
  ended(WebProcessEnd::crashed);
  ended(WebProcessEnd::crashed);
  EXPECT_EQ(recovered.web_view.calls.size(), 3U);
}

}  // namespace
}  // namespace vornake
