// The page bridge's per-run key: 16 bytes of the system's random source, Z85-encoded into
// 20 characters. Page messages must carry it; it is never written anywhere.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>

namespace vornake::integration {

// Fills `bytes` from a random source; returns 0, or the error number when it cannot.
using RandomSource = int (*)(std::span<std::uint8_t> bytes);

// The kernel's random source (getentropy; getrandom on Linux).
int system_random(std::span<std::uint8_t> bytes);

// Fails, with the error number, when `random` cannot be read.
std::expected<std::string, int> make_bridge_key(RandomSource random = system_random);

}  // namespace vornake::integration
