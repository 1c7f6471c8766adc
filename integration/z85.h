// Z85, the printable encoding of ZeroMQ RFC 32: every 4 bytes become 5 characters.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vornake::integration {

// Encodes `bytes`; nullopt when their number is not a multiple of 4, which Z85 cannot encode.
std::optional<std::string> z85_encode(std::span<const std::uint8_t> bytes);

}  // namespace vornake::integration
