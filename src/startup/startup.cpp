#include "src/startup/startup.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "identity/identity.h"
#include "integration/default_menu.h"
#include "src/page_bridge/page_bridge_channels.h"
#include "src/startup/fatal.h"
#include "src/startup/process.h"
#include "src/web_content/web_content.h"
#include "support/message.h"
#include "support/os_error.h"
#include "support/threads.h"

namespace vornake {

namespace {

constexpr std::size_t context_thread_stack_size = 8 * 1024 * 1024;

struct Context {
  identity::IdentityRecord identity;
  integration::PermissionSet permissions;
};

// Builds the identity record and the permission set on a thread of their own with a fixed
// 8 MiB stack, so that building them does not depend on the main thread's stack size, which
// differs between systems.
Context build_on_context_thread() {
  std::optional<Context> context;
  const auto ran = support::run_on_thread("context", context_thread_stack_size, [&context] {
    auto built = identity::IdentityRecord::build();
    if (!built) fatal_stop(built.error());
    context.emplace(std::move(*built), integration::PermissionSet::build());
  });
  if (!ran) fatal_stop(support::fill("unable to create thread with 8MiB stack: {}", {ran.error()}));
  return std::move(*context);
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

Startup start(std::string_view app_url, integration::RandomSource random) {
  prepare_process();

  auto address = resolve_app_address(app_url);
  if (!address) fatal_stop(address.error());

  auto bridge = integration::PageBridge::create(random);
  if (!bridge) {
    fatal_stop(support::fill("cannot read the system random source: {}",
                             {support::os_error_text(bridge.error())}));
  }
  Context context = build_on_context_thread();
  return {std::move(*address), std::move(*bridge), std::move(context.identity),
          std::move(context.permissions)};
}

platform::ApplicationSettings application_settings(
    const Startup& startup, const integration::CommandChannel& commands,
    std::unique_ptr<platform::InstanceClaim> instance) {
  const integration::MenuIdentity menu_identity{
      .product_name = std::string(startup.identity.product_name()),
      .version = std::string(startup.identity.version_text()),
  };
  return {.identity = for_window_shell(startup.identity),
          .schemes = {command_scheme(commands)},
          .menu = [menu_identity](std::string_view running_name)
              -> std::expected<platform::MenuModel, platform::Error> {
            auto menu = integration::default_menu(menu_identity, running_name);
            if (!menu) {
              return std::unexpected(
                  platform::Error{"cannot build the application menu: " + menu.error()});
            }
            return std::move(*menu);
          },
          .download = answer_download,
          .instance = std::move(instance)};
}

void run(std::expected<std::unique_ptr<platform::Application>, platform::Error> application,
         const SetupStep& setup, window_state::Persistence& window_state) {
  if (!application) {
    fatal_stop(support::fill("error while running Vornake: {}", {application.error().text}));
  }
  (*application)
      ->run({
          .ready =
              [&setup](platform::Application& running) {
                if (auto created = setup.run(running); !created) {
                  fatal_stop(support::fill("Failed to setup app: {}",
                                           {support::fill("error encountered during setup hook: {}",
                                                          {created.error().text})}));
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
