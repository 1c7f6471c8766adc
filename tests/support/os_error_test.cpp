// Operating system error texts.
#include "support/os_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace vornake::support {
namespace {

TEST(OsError, DescriptionAndNumber) {
  EXPECT_EQ(os_error_text(ENOENT), std::string(std::strerror(ENOENT)) + " (os error 2)");
  EXPECT_EQ(os_error_text(EACCES), std::string(std::strerror(EACCES)) + " (os error 13)");
}

}  // namespace
}  // namespace vornake::support
