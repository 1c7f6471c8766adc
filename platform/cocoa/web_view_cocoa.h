// A window's web view on WebKit: a WKWebView with the shell's settings, scripts, message
// handlers and custom schemes, whose delegates and view put what it asks to the shell's
// handlers; and the handle through which the code above the backend reaches it.
#pragma once

#import <Network/Network.h>
#import <WebKit/WebKit.h>

#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "platform/custom_scheme.h"
#include "platform/web_view.h"

namespace vornake::platform::cocoa {

class WebViewCocoa;

// What the web view's delegates and its view reach the shell through. The handle owns it and
// tells its objects to let go of it before it goes.
struct WebViewContext {
  std::string window_label;
  WebViewHandlers handlers;
  WebViewCocoa* handle = nullptr;
  // The load of the page the shell showed in another page's place: its end is not reported.
  WKNavigation* substitute = nil;
};

class WebViewCocoa final : public platform::WebView {
 public:
  // A web view for the window labelled `window_label`, answering `schemes` (which outlive it),
  // with `settings` applied and its page loading.
  static std::expected<std::unique_ptr<WebViewCocoa>, Error> create(
      const WebViewSettings& settings, const std::vector<CustomScheme>& schemes,
      const std::string& window_label);

  ~WebViewCocoa() override;
  WebViewCocoa(const WebViewCocoa&) = delete;
  WebViewCocoa& operator=(const WebViewCocoa&) = delete;

  WKWebView* native() const { return view_; }

  void evaluate_script(const std::string& source,
                       std::function<void(std::expected<std::string, Error>)> done) override;
  void load(const std::string& url) override;
  void show_substitute_page(const std::string& html, const std::string& url) override;
  void run_later(std::chrono::milliseconds delay,
                 std::function<void(platform::WebView&)> work) override;
  void reload() override;
  void go_back() override;
  void go_forward() override;
  std::string url() const override;

 private:
  WebViewCocoa(WKWebView* view, std::unique_ptr<WebViewContext> context, NSArray* helpers,
               NSArray<NSString*>* message_names);

  // Tells the network-available handler each time the system reports the network back.
  void watch_network();

  WKWebView* view_;
  std::unique_ptr<WebViewContext> context_;
  // The delegates, scheme handlers and message handlers: WebKit keeps only weak references
  // to some of them.
  [[maybe_unused]] NSArray* helpers_;
  // WebKit's user content controller keeps its message handlers until they are removed.
  NSArray<NSString*>* message_names_;
  // Work waiting for its time runs only while this is alive.
  std::shared_ptr<WebViewCocoa*> alive_;
  // The system's reports of the network's paths, on the main queue, until this goes.
  nw_path_monitor_t network_monitor_ = nil;
};

}  // namespace vornake::platform::cocoa
