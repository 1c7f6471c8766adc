// Semantic Versioning 2.0.0: what parses, into which parts, and what is refused.
#include <gtest/gtest.h>

#include <string_view>

#include "identity/identity.h"

namespace vornake::identity {
namespace {

TEST(SemanticVersion, ParsesValidVersionsAndWritesThemBack) {
  struct Case {
    std::string_view text;
    SemanticVersion parts;
  };
  const Case cases[] = {
      {"0.1.0", {0, 1, 0, "", ""}},
      {"0.0.4", {0, 0, 4, "", ""}},
      {"10.20.30", {10, 20, 30, "", ""}},
      {"1.1.2-prerelease+meta", {1, 1, 2, "prerelease", "meta"}},
      {"1.1.2+meta-valid", {1, 1, 2, "", "meta-valid"}},
      {"1.0.0-alpha.beta.1", {1, 0, 0, "alpha.beta.1", ""}},
      {"1.0.0-alpha0.valid", {1, 0, 0, "alpha0.valid", ""}},
      {"1.0.0-alpha.0valid", {1, 0, 0, "alpha.0valid", ""}},
      {"1.0.0-0A.is.legal", {1, 0, 0, "0A.is.legal", ""}},
      {"1.0.0-rc.1+build.1", {1, 0, 0, "rc.1", "build.1"}},
      {"10.2.3-DEV-SNAPSHOT", {10, 2, 3, "DEV-SNAPSHOT", ""}},
      {"1.2.3----RC-SNAPSHOT.12.9.1--.12+788", {1, 2, 3, "---RC-SNAPSHOT.12.9.1--.12", "788"}},
      {"1.0.0+0.build.1-rc.10000aaa-kk-0.1", {1, 0, 0, "", "0.build.1-rc.10000aaa-kk-0.1"}},
      {"2.0.0+build.0012", {2, 0, 0, "", "build.0012"}},  // build identifiers may lead with 0
      {"18446744073709551615.0.0", {18446744073709551615u, 0, 0, "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto version = SemanticVersion::parse(c.text);
    ASSERT_TRUE(version) << version.error();
    EXPECT_EQ(*version, c.parts);
    EXPECT_EQ(version->to_string(), c.text);
  }
}

TEST(SemanticVersion, RefusesInvalidVersions) {
  const std::string_view cases[] = {
      "",
      "1",
      "1.2",
      "1.2.3.4",
      "1.2.3.DEV",
      "01.1.1",
      "1.01.1",
      "1.1.01",
      "1.2.3-0123",
      "1.2.3-0123.0123",
      "1.2.3-",
      "1.2.3+",
      "1.1.2+.123",
      "1.0.0-alpha..1",
      "1.0.0-alpha.",
      "1.0.0-alpha_beta",
      "9.8.7+meta+meta",
      "9.8.7-whatever+meta+meta",
      "+invalid",
      "-invalid",
      "-1.0.3-gamma+b7718",
      "1.2-SNAPSHOT",
      "alpha.beta",
      " 1.2.3",
      "1.2.3 ",
      "v1.2.3",
      "1.-2.3",
      "1.+2.3",
      "18446744073709551616.0.0",
  };
  for (const auto text : cases) {
    const auto version = SemanticVersion::parse(text);
    EXPECT_FALSE(version) << '"' << text << "\" parsed as " << version->to_string();
  }
}

}  // namespace
}  // namespace vornake::identity
