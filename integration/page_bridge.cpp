#include "integration/page_bridge.h"

namespace vornake::integration {

std::expected<PageBridge, int> PageBridge::create(RandomSource random) {
  auto key = make_bridge_key(random);
  if (!key) return std::unexpected(key.error());
  return PageBridge(std::move(*key));
}

}  // namespace vornake::integration
