// The bridge key the channel tests run with, keys a page might send instead, and what a
// channel must do with those.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <variant>

#include "integration/bridge_key_check.h"
#include "integration/command.h"

namespace vornake::integration {

inline constexpr std::string_view test_key = "Xk3.v-9Qa+Zr/0pL^s!w";

// Wrong keys of the same length (one byte off at either end, or in case) and of other
// lengths.
inline constexpr std::array<std::string_view, 6> wrong_keys = {
    "Yk3.v-9Qa+Zr/0pL^s!w",
    "Xk3.v-9Qa+Zr/0pL^s!x",
    "Xk3.v-9Qa+Zr/0pL^s!",
    "Xk3.v-9Qa+Zr/0pL^s!ww",
    "",
    "xk3.v-9qa+zr/0pl^s!w",
};

// A command sent with `wrong` is dropped, with a line that names neither key.
template <typename Reply>
void expect_dropped_for_wrong_key(const std::variant<Reply, NoReply>& answer,
                                  std::string_view wrong) {
  SCOPED_TRACE(std::string(wrong));
  ASSERT_TRUE(std::holds_alternative<NoReply>(answer));
  const std::string& line = std::get<NoReply>(answer).log_line;
  EXPECT_EQ(line, bridge_key_mismatch_line);
  EXPECT_EQ(line.find(test_key), std::string::npos);
  if (!wrong.empty()) {
    EXPECT_EQ(line.find(wrong), std::string::npos);
  }
}

}  // namespace vornake::integration
