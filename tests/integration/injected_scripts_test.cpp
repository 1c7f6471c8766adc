#include "integration/injected_scripts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "integration/bridge_key.h"
#include "integration/bridge_names.h"

namespace vornake::integration {
namespace {

std::size_t occurrences(std::string_view text, std::string_view piece) {
  std::size_t count = 0;
  for (auto at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + 1)) {
    ++count;
  }
  return count;
}

constexpr std::size_t kTransport = 2;

TEST(InjectedScripts, NineInTheOrderTheyMustRun) {
  // Something only each script does, in injection order.
  constexpr std::array<std::string_view, 9> distinctive{
      "messageHandlers",        bridge_names::marker,
      bridge_names::key_header, "currentWebview",
      "transformCallback",      "delimiter",
      "unregisterListener",     "plugin:window|start_dragging",
      "plugin:webview|print",
  };
  const auto scripts = injected_scripts("0123456789abcdefghij");
  ASSERT_EQ(scripts.size(), distinctive.size());
  for (std::size_t i = 0; i < scripts.size(); ++i) {
    EXPECT_NE(scripts[i].find(distinctive[i]), std::string::npos)
        << "script " << i + 1 << " lacks " << distinctive[i];
  }
}

TEST(InjectedScripts, TheKeyGoesIntoTheTransportOnceAndNowhereElse) {
  const auto key = make_bridge_key();
  ASSERT_TRUE(key);
  const auto scripts = injected_scripts(*key);
  ASSERT_EQ(scripts.size(), 9u);
  for (std::size_t i = 0; i < scripts.size(); ++i) {
    EXPECT_EQ(occurrences(scripts[i], *key), i == kTransport ? 1u : 0u) << "script " << i + 1;
  }
  EXPECT_EQ(occurrences(scripts[kTransport], '"' + *key + '"'), 1u) << "kept in a string";
}

TEST(InjectedScripts, NoPlaceholderIsLeft) {
  for (const auto& script : injected_scripts("0123456789abcdefghij")) {
    EXPECT_EQ(script.find(bridge_names::key_placeholder), std::string::npos) << script;
    EXPECT_EQ(script.find("@VORNAKE_"), std::string::npos) << script;
  }
}

}  // namespace
}  // namespace vornake::integration
