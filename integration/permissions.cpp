#include "integration/permissions.h"

#include "integration/bridge_names.h"
#include "support/message.h"

namespace vornake::integration {

PermissionSet PermissionSet::build() { return PermissionSet(); }

std::expected<void, std::string> PermissionSet::check(std::string_view command,
                                                      const CommandOrigin& /*origin*/) const {
  // The channel fetch only hands a page what was queued for its own channels, so it needs
  // no grant; with no grants, every other command is refused wherever it comes from.
  if (command == bridge_names::channel_fetch_command) return {};
  return std::unexpected(support::fill("Command {} not allowed by ACL", {command}));
}

}  // namespace vornake::integration
