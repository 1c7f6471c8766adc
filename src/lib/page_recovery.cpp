#include "src/lib/page_recovery.h"

#include <utility>

namespace vornake {

struct PageRecovery::State {
  std::string app_host;
};

PageRecovery::PageRecovery(std::string app_host)
    : state_(std::make_shared<State>(State{std::move(app_host)})) {}

std::function<void(const std::string&, platform::WebView&)> PageRecovery::load_finished_handler()
    const {
  return nullptr;
}

std::function<void(const platform::LoadFailure&, platform::WebView&)>
PageRecovery::load_failed_handler() const {
  return nullptr;
}

std::function<void(platform::WebProcessEnd, platform::WebView&)>
PageRecovery::web_process_ended_handler() const {
  return nullptr;
}

std::function<void(platform::WebView&)> PageRecovery::network_available_handler() const {
  return nullptr;
}

}  // namespace vornake
