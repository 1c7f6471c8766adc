#include "integration/page_bridge.h"

#include "integration/bridge_key.h"

namespace vornake::integration {

std::expected<PageBridge, int> PageBridge::create() {
  auto key = make_bridge_key();
  if (!key) return std::unexpected(key.error());
  return PageBridge(std::move(*key));
}

}  // namespace vornake::integration
