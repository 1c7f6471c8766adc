#include "src/lib/startup.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "identity/identity.h"
#include "integration/bridge_key.h"
#include "platform/application.h"
#include "src/lib/app_address.h"
#include "src/lib/fatal.h"
#include "src/lib/message.h"
#include "src/lib/os_error.h"
#include "src/lib/process.h"
#include "src/lib/setup_step.h"
#include "src/lib/threads.h"
#include "window_state/persistence.h"

namespace vornake {

namespace {

constexpr std::size_t context_thread_stack_size = 8 * 1024 * 1024;

// Builds the identity record on a thread of its own with a fixed 8 MiB stack, so that
// building it does not depend on the main thread's stack size, which differs between
// systems.
identity::IdentityRecord build_identity_on_context_thread() {
  std::optional<identity::IdentityRecord> record;
  const auto ran = run_on_thread("context", context_thread_stack_size, [&record] {
    auto built = identity::IdentityRecord::build();
    if (!built) fatal_stop(built.error());
    record.emplace(std::move(*built));
  });
  if (!ran) fatal_stop(fill("unable to create thread with 8MiB stack: {}", {ran.error()}));
  return std::move(*record);
}

platform::ApplicationIdentity for_window_shell(const identity::IdentityRecord& record) {
  const identity::WindowIcon icon = record.default_window_icon();
  return {
      .product_name = std::string(record.product_name()),
      .identifier = std::string(record.identifier()),
      .icon_width = icon.width,
      .icon_height = icon.height,
      .icon_rgba = icon.rgba,
  };
}

}  // namespace

void run_shell(std::string_view app_url, std::span<const std::string_view> launcher) {
  prepare_process();

  auto address = resolve_app_address(app_url);
  if (!address) fatal_stop(address.error());

  const auto bridge_key = integration::make_bridge_key();
  if (!bridge_key) {
    fatal_stop(
        fill("cannot read the system random source: {}", {os_error_text(bridge_key.error())}));
  }

  const identity::IdentityRecord identity = build_identity_on_context_thread();
  const SetupStep setup(std::move(address->start_url), std::move(address->app_host),
                        std::string(identity.product_name()), SystemBrowser(launcher));

  // Loads the window state file; every window is restored and tracked from its creation on.
  window_state::Persistence window_state({.identifier = std::string(identity.identifier())});
  auto application = platform::create_application(for_window_shell(identity));
  if (!application) fatal_stop(fill("error while running Vornake: {}", {application.error().text}));

  (*application)
      ->run({
          .ready =
              [&setup](platform::Application& running) {
                if (auto created = setup.run(running); !created) {
                  fatal_stop(fill(
                      "Failed to setup app: {}",
                      {fill("error encountered during setup hook: {}", {created.error().text})}));
                }
              },
          .window_created =
              [&window_state](platform::Window& window) { window_state.window_created(window); },
          .exit = [&window_state](
                      platform::Application& ending) { window_state.on_exit(ending.windows()); },
      });
  // run() ends the process; the compiler cannot see that through the virtual call.
  std::unreachable();
}

}  // namespace vornake
