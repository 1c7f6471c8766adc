// Message templates.
#include "support/message.h"

#include <gtest/gtest.h>

namespace vornake::support {
namespace {

TEST(Message, FillsPlaceholdersInOrder) {
  EXPECT_EQ(fill("APP_URL ({}) is not a valid URL: {}", {"x", "why"}),
            "APP_URL (x) is not a valid URL: why");
  EXPECT_EQ(fill("{}{}", {"a", "b"}), "ab");
  EXPECT_EQ(fill("no placeholder", {"dropped"}), "no placeholder");
  EXPECT_EQ(fill("{} and {}", {"one"}), "one and {}");
  // A value is never searched for placeholders itself.
  EXPECT_EQ(fill("[{}] [{}]", {"{}", "b"}), "[{}] [b]");
}

}  // namespace
}  // namespace vornake::support
