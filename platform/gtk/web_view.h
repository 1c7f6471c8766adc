// A web view with the shell's settings, scripts, message handlers and handlers, opening its
// page; and the handle through which the code above the backend reaches it.
#pragma once

#include <webkit2/webkit2.h>

#include <expected>
#include <memory>

#include "platform/gtk/gobject_ptr.h"
#include "platform/web_view.h"

namespace vornake::platform::gtk {

class WebView final : public platform::WebView {
 public:
  // A web view in `context` with `settings` applied, its handlers connected and its page
  // loading.
  static std::expected<std::unique_ptr<WebView>, Error> create(WebKitWebContext* context,
                                                               const WebViewSettings& settings);

  WebKitWebView* native() const { return web_view_.get(); }

  void evaluate_script(const std::string& source,
                       std::function<void(std::expected<std::string, Error>)> done) override;
  void reload() override;
  void go_back() override;
  void go_forward() override;
  std::string url() const override;

 private:
  explicit WebView(GObjectPtr<WebKitWebView> web_view) : web_view_(std::move(web_view)) {}

  GObjectPtr<WebKitWebView> web_view_;
};

}  // namespace vornake::platform::gtk
