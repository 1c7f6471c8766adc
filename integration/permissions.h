// Which page commands the shell runs. The shell grants no command of its own; the bridge's
// internal channel fetch is the one command every page may send.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace vornake::integration {

// Where a command comes from: the window and web view that sent it, and the sending page's
// URL (the Origin of a custom-channel request, the frame's URL of a script message).
struct CommandOrigin {
  std::string_view window_label;
  std::string_view web_view_label;
  std::string_view url;
};

// Immutable once built, so any thread may check against it.
class PermissionSet {
 public:
  // The set the shell runs with: no grants.
  static PermissionSet build();

  // Fails with "Command <name> not allowed by ACL", naming the command exactly as sent, for
  // every command that no grant allows.
  std::expected<void, std::string> check(std::string_view command,
                                         const CommandOrigin& origin) const;

 private:
  PermissionSet() = default;
};

}  // namespace vornake::integration
