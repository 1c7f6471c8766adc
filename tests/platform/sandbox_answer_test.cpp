// Bubblewrap's kept answer, in real folders and files: what takes it, what writes it, and
// what the conditions it stands under notice.
#include "platform/gtk/sandbox_answer.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vornake::platform::gtk {
namespace {

class SandboxAnswerTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string name = (std::filesystem::temp_directory_path() / "vornake-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    folder_ = name;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
};

std::string file_content(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(SandboxAnswerTest, StandsOnlyUnderTheConditionsItWasGivenAndOnlyOnce) {
  const std::filesystem::path file = folder_ / "cache" / "app" / "sandbox-check";
  ASSERT_TRUE(remember_bubblewrap_ran(file, "boot 1\nuid 1000\n").has_value());
  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u) << "the answer file's permissions";

  EXPECT_TRUE(take_bubblewrap_answer(file, "boot 1\nuid 1000\n"));
  EXPECT_FALSE(std::filesystem::exists(file)) << "a taken answer stays until written again";
  EXPECT_FALSE(take_bubblewrap_answer(file, "boot 1\nuid 1000\n")) << "taken twice";

  struct Case {
    const char* what;
    const char* written;
  };
  for (const Case& other : {Case{"another boot", "boot 2\nuid 1000\n"},
                            Case{"a cut-off file", "boot 1\nuid 10"}, Case{"an empty file", ""}}) {
    std::ofstream(file, std::ios::binary) << other.written;
    EXPECT_FALSE(take_bubblewrap_answer(file, "boot 1\nuid 1000\n")) << other.what;
    EXPECT_FALSE(std::filesystem::exists(file)) << other.what << " is removed";
  }
}

TEST_F(SandboxAnswerTest, ANotWritableFolderIsReportedNotSkipped) {
  std::ofstream(folder_ / "cache") << "a file where the folder would be";
  const auto remembered = remember_bubblewrap_ran(folder_ / "cache" / "app" / "sandbox-check", "x");
  ASSERT_FALSE(remembered.has_value());
  EXPECT_FALSE(remembered.error().empty());
}

TEST_F(SandboxAnswerTest, TheConditionsAreThisBootsAndNoticeAChangedBubblewrap) {
  const std::filesystem::path bubblewrap = folder_ / "bwrap";
  std::ofstream(bubblewrap) << "one";
  const std::string before = sandbox_conditions(bubblewrap);
  EXPECT_EQ(before, sandbox_conditions(bubblewrap)) << "asked twice in the same state";
  EXPECT_TRUE(before.starts_with("boot " + file_content("/proc/sys/kernel/random/boot_id")))
      << before;
  EXPECT_NE(before.find(std::filesystem::read_symlink("/proc/self/ns/user").string()),
            std::string::npos)
      << before;

  std::ofstream(bubblewrap) << "another";
  EXPECT_NE(before, sandbox_conditions(bubblewrap)) << "bubblewrap replaced";
  std::filesystem::remove(bubblewrap);
  EXPECT_NE(before, sandbox_conditions(bubblewrap)) << "bubblewrap gone";
}

}  // namespace
}  // namespace vornake::platform::gtk
