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

// What follows a part's leading comment lines.
std::string_view code_of(std::string_view part) {
  while (part.starts_with("//")) {
    const std::size_t end_of_line = part.find('\n');
    part.remove_prefix(end_of_line == std::string_view::npos ? part.size() : end_of_line + 1);
  }
  return part;
}

TEST(InjectedScript, IsStrictFromItsFirstStatement) {
  // Without the directive first, a function declared in a part's block becomes a property of
  // the page's window as well.
  EXPECT_TRUE(
      injected_script("0123456789abcdefghij").starts_with(std::string(strict_directive) + '\n'));
}

TEST(InjectedScript, EachPartIsOneBlockSoThatItsNamesStayInIt) {
  // Code outside a block would declare its names in the scope that every script of the page
  // shares, and a part's `const key` would be the page's to read.
  ASSERT_EQ(generated::injected_script_sources.size(), distinctive.size());
  for (std::size_t i = 0; i < generated::injected_script_sources.size(); ++i) {
    const std::string_view code = code_of(generated::injected_script_sources[i]);
    EXPECT_TRUE(code.starts_with("{\n")) << "part " << i + 1;
    EXPECT_TRUE(code.ends_with("\n}\n")) << "part " << i + 1;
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
