// Start-up: turns the build-time app address into the values the shell works with, prepares
// what the window shell is built from, and runs its event loop. Every failure is a fatal stop.
#pragma once

#include <expected>
#include <memory>
#include <string_view>

#include "identity/identity.h"
#include "integration/bridge_key.h"
#include "integration/command_channel.h"
#include "integration/page_bridge.h"
#include "integration/permissions.h"
#include "platform/application.h"
#include "src/startup/app_address.h"
#include "src/startup/setup_step.h"
#include "window_state/persistence.h"

namespace vornake {

// What start-up prepares before the window shell exists.
struct Startup {
  AppAddress address;
  integration::PageBridge bridge;
  identity::IdentityRecord identity;
  integration::PermissionSet permissions;
};

// Makes the standard streams valid and ignores SIGPIPE, reads `app_url`, makes the page
// bridge with a fresh key from `random`, and builds the identity record and the permission
// set on the context thread.
Startup start(std::string_view app_url,
              integration::RandomSource random = integration::system_random);

// What the window shell is built with for this application: its identity, the page bridge's
// scheme answered by `commands`, which must outlive the application, and the claim to be the
// one running instance.
platform::ApplicationSettings application_settings(
    const Startup& startup, const integration::CommandChannel& commands,
    std::unique_ptr<platform::InstanceClaim> instance);

// Runs the application's event loop: the setup step once it is ready, window state
// persistence on every window and at the exit. Never returns: the process ends inside the
// event loop, or by a fatal stop when the application could not be built or set up.
[[noreturn]] void run(
    std::expected<std::unique_ptr<platform::Application>, platform::Error> application,
    const SetupStep& setup, window_state::Persistence& window_state);

}  // namespace vornake
