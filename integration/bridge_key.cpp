#include "integration/bridge_key.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>

#include "integration/z85.h"

namespace vornake::integration {

std::expected<std::string, int> make_bridge_key() {
  std::array<std::uint8_t, 16> bytes{};
  // getentropy reads the kernel's random source (getrandom on Linux) on both platforms.
  if (::getentropy(bytes.data(), bytes.size()) != 0) {
    return std::unexpected(errno);
  }
  return *z85_encode(bytes);
}

}  // namespace vornake::integration
