#include "src/lib/navigation_policy.h"

#include <gtest/gtest.h>

#include "platform/navigation.h"
#include "tests/shell/launcher_fixture.h"

namespace vornake {
namespace {

TEST(NavigationPolicy, ClassifiesBySchemeAndHost) {
  constexpr std::string_view app_host = "app.vornake.com";
  struct Case {
    std::string_view url;
    bool external;
  };
  const Case cases[] = {
      // The app host, whatever the port, credentials, path, query, fragment or letter case.
      {"https://app.vornake.com/app", false},
      {"https://app.vornake.com:8443/other?q=1#f", false},
      {"https://user:pw@app.vornake.com/", false},
      {"http://app.vornake.com/", false},
      {"https://APP.Vornake.COM/", false},
      // Other hosts, however close.
      {"https://chat.app.vornake.com/", true},
      {"https://vornake.com/", true},
      {"https://app.vornake.com./", true},
      {"https://app.vornake.co/", true},
      {"https://203.0.113.7/", true},
      // Local schemes stay in the window; every other scheme goes out.
      {"about:blank", false},
      {"data:text/html,hi", false},
      {"blob:https://app.vornake.com/0b7e", false},
      {"javascript:void(0)", false},
      {"file:///etc/hosts", false},
      {"mailto:team@vornake.com", true},
      {"tel:+15555550100", true},
      {"ftp://app.vornake.com/", true},
      {"zoommtg://app.vornake.com/join", true},
      {"wss://app.vornake.com/socket", true},
  };
  for (const auto& c : cases) {
    const auto url = url::Url::parse(c.url);
    ASSERT_TRUE(url) << c.url;
    EXPECT_EQ(is_external(*url, app_host), c.external) << c.url;
  }
}

TEST(NavigationPolicy, HostlessHttpUrlAndNonLowercaseAppHost) {
  // A URL of a non-special scheme can have an upper-case host; both sides are lowercased.
  const auto url = url::Url::parse("https://app.vornake.com/");
  ASSERT_TRUE(url);
  EXPECT_FALSE(is_external(*url, "APP.vornake.com"));
  EXPECT_TRUE(is_external(*url, ""));
}

class NavigationHandlersTest : public LauncherFixture {};

TEST_F(NavigationHandlersTest, ExternalUrlsAreCancelledAndHandedOver) {
  const NavigationHandler handler("app.vornake.com", SystemBrowser(recording_launcher()));
  EXPECT_TRUE(handler(parse("https://app.vornake.com/app/channel")));
  EXPECT_TRUE(handler(parse("about:blank")));
  EXPECT_FALSE(handler(parse("https://example.com/page")));
  EXPECT_FALSE(handler(parse("mailto:team@vornake.com")));
  EXPECT_EQ(launches(), (std::vector<std::vector<std::string>>{
                            {"--fixed", "https://example.com/page"},
                            {"--fixed", "mailto:team@vornake.com"},
                        }));
}

TEST_F(NavigationHandlersTest, AFailedHandoffStillCancels) {
  const NavigationHandler handler("app.vornake.com", SystemBrowser(failing_launcher()));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(handler(parse("https://example.com/")));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("could not open https://example.com/"),
            std::string::npos);
}

TEST_F(NavigationHandlersTest, TheWindowShellAsksOnlyAboutUrlsThatParse) {
  const platform::NavigationHandlers handlers{
      .navigation = NavigationHandler("app.vornake.com", SystemBrowser(recording_launcher())),
      .new_window = NewWindowHandler(SystemBrowser(recording_launcher())),
  };
  // Unparseable: allowed without asking, and no new window nor handoff.
  EXPECT_TRUE(platform::allow_navigation(handlers, "https://[::1"));
  platform::deny_new_window(handlers, "");
  EXPECT_TRUE(launches().empty());

  EXPECT_FALSE(platform::allow_navigation(handlers, "https://EXAMPLE.com/x"));
  // Every new-window request is handed over, the app's own pages included.
  platform::deny_new_window(handlers, "https://app.vornake.com/app");
  EXPECT_EQ(launches(), (std::vector<std::vector<std::string>>{
                            {"--fixed", "https://example.com/x"},
                            {"--fixed", "https://app.vornake.com/app"},
                        }));
}

}  // namespace
}  // namespace vornake
