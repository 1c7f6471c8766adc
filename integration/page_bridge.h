// The page bridge: what lets page script reach the shell. It owns the per-run bridge key
// that every page message must carry; the key is never written anywhere.
#pragma once

#include <expected>
#include <string>

#include "integration/bridge_key.h"

namespace vornake::integration {

class PageBridge {
 public:
  // A bridge with a fresh key from `random`; fails with the error number when that cannot
  // be read.
  static std::expected<PageBridge, int> create(RandomSource random = system_random);

  const std::string& key() const { return key_; }

 private:
  explicit PageBridge(std::string key) : key_(std::move(key)) {}

  std::string key_;
};

}  // namespace vornake::integration
