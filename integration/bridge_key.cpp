#include "integration/bridge_key.h"

#include <unistd.h>

#include <array>
#include <cerrno>

#include "integration/z85.h"

namespace vornake::integration {

int system_random(std::span<std::uint8_t> bytes) {
  return ::getentropy(bytes.data(), bytes.size()) == 0 ? 0 : errno;
}

std::expected<std::string, int> make_bridge_key(RandomSource random) {
  std::array<std::uint8_t, 16> bytes{};
  if (const int error = random(bytes); error != 0) return std::unexpected(error);
  return *z85_encode(bytes);
}

}  // namespace vornake::integration
