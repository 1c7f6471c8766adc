#include "integration/injected_scripts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "integration/bridge_key.h"
#include "integration/bridge_names.h"
#include "integration/injected_script_sources.h"

namespace vornake::integration {
namespace {

std::size_t occurrences(std::string_view text, std::string_view piece) {
  std::size_t count = 0;
  for (auto at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + 1)) {
    ++count;
  }
  return count;
}

// Something only each part does, in the order the parts must run.
constexpr std::array<std::string_view, 9> distinctive{
    "messageHandlers",        bridge_names::marker,
    bridge_names::key_header, "currentWebview",
    "transformCallback",      "delimiter",
    "unregisterListener",     "plugin:window|start_dragging",
    "plugin:webview|print",
};
constexpr std::size_t kTransport = 2;

TEST(InjectedScript, HoldsTheNinePartsInTheOrderTheyMustRun) {
  const std::string script = injected_script("0123456789abcdefghij");
  std::size_t previous = 0;
  for (std::size_t i = 0; i < distinctive.size(); ++i) {
    const std::size_t at = script.find(distinctive[i]);
    ASSERT_NE(at, std::string::npos) << "part " << i + 1 << " lacks " << distinctive[i];
    EXPECT_GE(at, previous) << "part " << i + 1 << " runs before part " << i;
    previous = at;
  }
}

TEST(InjectedScript, EachPartEndsItsStatementSoThatTheNextCannotContinueIt) {
  // A part ending in "})()" without its semicolon would make the next part's opening
  // parenthesis a call of what the first returned.
  ASSERT_EQ(generated::injected_script_sources.size(), distinctive.size());
  for (std::size_t i = 0; i < generated::injected_script_sources.size(); ++i) {
    const std::string_view part = generated::injected_script_sources[i];
    const std::size_t last = part.find_last_not_of(" \t\r\n");
    ASSERT_NE(last, std::string_view::npos) << "part " << i + 1 << " is empty";
    EXPECT_EQ(part[last], ';') << "part " << i + 1;
  }
}

TEST(InjectedScript, TheKeyGoesIntoTheTransportOnceAndNowhereElse) {
  const auto key = make_bridge_key();
  ASSERT_TRUE(key);
  const std::string script = injected_script(*key);
  EXPECT_EQ(occurrences(script, *key), 1u);
  EXPECT_EQ(occurrences(script, '"' + *key + '"'), 1u) << "kept in a string";
  const std::size_t at = script.find(*key);
  EXPECT_GT(at, script.find(distinctive[kTransport - 1])) << "before the transport";
  EXPECT_LT(at, script.find(distinctive[kTransport + 1])) << "after the transport";
}

TEST(InjectedScript, NoPlaceholderIsLeft) {
  const std::string script = injected_script("0123456789abcdefghij");
  EXPECT_EQ(script.find(bridge_names::key_placeholder), std::string::npos);
  EXPECT_EQ(script.find("@VORNAKE_"), std::string::npos);
}

}  // namespace
}  // namespace vornake::integration
