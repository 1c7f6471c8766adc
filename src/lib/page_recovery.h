// Keeps the app on screen: reloads the page when its process ends (within limits), and
// retries a load of the app that could not reach it, showing a waiting page meanwhile.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/web_view.h"
#include "platform/web_view_handlers.h"

namespace vornake {

class PageRecovery {
 public:
  explicit PageRecovery(std::string app_host);

  std::function<void(const std::string&, platform::WebView&)> load_finished_handler() const;
  std::function<void(const platform::LoadFailure&, platform::WebView&)> load_failed_handler() const;
  std::function<void(platform::WebProcessEnd, platform::WebView&)> web_process_ended_handler()
      const;
  std::function<void(platform::WebView&)> network_available_handler() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace vornake
