// Whole writes to real descriptors: a file, a descriptor open only for reading, a full device.
#include "support/write_all.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vornake::support {
namespace {

std::string file_content(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WriteAll, WritesEverythingOrReportsTheFailure) {
  std::string file = (std::filesystem::temp_directory_path() / "vornake-XXXXXX").string();
  const int writable = ::mkstemp(file.data());
  ASSERT_GE(writable, 0) << file;
  const int read_only = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(read_only, 0) << file;

  // Megabytes, in a pattern that shows a piece written twice, left out or out of place.
  std::string large(4 * 1024 * 1024 + 7, '\0');
  for (std::size_t index = 0; index < large.size(); ++index) {
    large[index] = static_cast<char>(index % 251);
  }

  struct Case {
    const char* what;
    int descriptor;
    std::string_view text;
    int expected;
  };
  const Case cases[] = {
      {"a file", writable, large, 0},
      {"nothing, to a descriptor open only for reading", read_only, "", 0},
      {"to a descriptor open only for reading", read_only, "x", EBADF},
      {"to no descriptor", -1, "x", EBADF},
  };
  for (const auto& c : cases) EXPECT_EQ(write_all(c.descriptor, c.text), c.expected) << c.what;
  EXPECT_TRUE(file_content(file) == large);
  ::close(writable);
  ::close(read_only);
  std::filesystem::remove(file);
}

TEST(WriteAll, ReportsADeviceWithNoSpaceLeft) {
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (full < 0) GTEST_SKIP() << "this system has no /dev/full";
  EXPECT_EQ(write_all(full, "state"), ENOSPC);
  ::close(full);
}

}  // namespace
}  // namespace vornake::support
