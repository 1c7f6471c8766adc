// Comparing the bridge key a page sent with this run's key.
#pragma once

#include <string_view>

namespace vornake::integration {

// True when `sent` equals `key`. The time taken depends on the lengths only, never on where
// the bytes differ, so a page cannot find the key a byte at a time by timing its guesses.
bool matches_bridge_key(std::string_view sent, std::string_view key);

// What the shell writes on standard error when it drops a command with the wrong key; it
// names neither key.
inline constexpr std::string_view bridge_key_mismatch_line =
    "vornake: ignored a page command whose bridge key did not match\n";

}  // namespace vornake::integration
