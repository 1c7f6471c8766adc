// The page bridge's per-run key: 16 bytes of the system's random source, Z85-encoded into
// 20 characters. Page messages must carry it; it is never written anywhere.
#pragma once

#include <expected>
#include <string>

namespace vornake::integration {

// Fails, with the error number, when the random source cannot be read.
std::expected<std::string, int> make_bridge_key();

}  // namespace vornake::integration
