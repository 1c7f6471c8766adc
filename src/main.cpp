// The entry point and the one place where the shell is put together: start-up, the one
// running instance, the window shell this platform builds (create_application, from the
// backend CMake links in), the page bridge's channels, the setup step and window state
// persistence. It takes no arguments and reads no environment; everything is fixed at build
// time.
#include <memory>
#include <string>
#include <utility>

#include "platform/application.h"
#include "src/build_config.h"
#include "src/navigation/system_browser.h"
#include "src/page_bridge/page_bridge_channels.h"
#include "src/startup/single_instance.h"
#include "src/startup/startup.h"
#include "window_state/persistence.h"

int main() {
  using namespace vornake;
  Startup startup = start(build_config::app_url);
  // Before anything reads or writes the window state file or the web view's data: a start
  // while the shell runs hands over to it here and ends.
  std::unique_ptr<platform::InstanceClaim> instance = claim_instance_or_end(startup.identity);
  // The page bridge's two channels; like everything here, they live until the process ends.
  const integration::CommandChannel commands(startup.bridge.key(), startup.permissions);
  const integration::MessageChannel messages(startup.bridge.key(), startup.permissions);
  const SetupStep setup(std::move(startup.address.start_url), std::move(startup.address.app_host),
                        std::string(startup.identity.product_name()),
                        SystemBrowser(build_config::launcher),
                        bridge_content(startup.bridge.key(), messages));
  // Loads the window state file; every window is restored and tracked from its creation on.
  window_state::Persistence window_state(
      {.identifier = std::string(startup.identity.identifier())});
  run(platform::create_application(application_settings(startup, commands, std::move(instance))),
      setup, window_state);
}
