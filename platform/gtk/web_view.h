// A web view with the shell's settings, scripts, message handlers and handlers, opening its
// page; and the handle through which the code above the backend reaches it.
#pragma once

#include <webkit2/webkit2.h>

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gtk/gobject_ptr.h"
#include "platform/web_view.h"

namespace vornake::platform::gtk {

// Marks `web_view` as the web view of the window labelled `label`, for the requests and
// messages it sends.
void set_window_label(WebKitWebView* web_view, const std::string& label);

// The label of the window whose web view this is; none before it is in a window.
std::optional<std::string> window_label_of(WebKitWebView* web_view);

class WebView;

// The handle of `web_view`; null once the handle is gone.
WebView* handle_of(WebKitWebView* web_view);

class WebView final : public platform::WebView {
 public:
  // A web view in `context` with `settings` applied, its handlers connected and its page
  // loading.
  static std::expected<std::unique_ptr<WebView>, Error> create(WebKitWebContext* context,
                                                               const WebViewSettings& settings);

  ~WebView() override;
  WebView(const WebView&) = delete;
  WebView& operator=(const WebView&) = delete;

  WebKitWebView* native() const { return web_view_.get(); }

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
  explicit WebView(GObjectPtr<WebKitWebView> web_view);

  // Connects each handler to the messages of its name.
  std::expected<void, Error> route_messages(const std::vector<ScriptMessageHandler>& handlers);

  GObjectPtr<WebKitWebView> web_view_;
  std::vector<gulong> message_signals_;
};

}  // namespace vornake::platform::gtk
