#include "integration/bridge_key.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <set>

#include "integration/z85.h"

namespace vornake::integration {
namespace {

TEST(Z85, EncodesTheExampleOfItsDefinition) {
  const std::array<std::uint8_t, 8> hello_world{0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B};
  EXPECT_EQ(z85_encode(hello_world), "HelloWorld");
}

TEST(Z85, EdgesOfTheAlphabetAndLengths) {
  EXPECT_EQ(z85_encode(std::array<std::uint8_t, 4>{0, 0, 0, 0}), "00000");
  EXPECT_EQ(z85_encode(std::array<std::uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}), "%nSc0");
  EXPECT_EQ(z85_encode(std::span<const std::uint8_t>()), "");
  EXPECT_EQ(z85_encode(std::array<std::uint8_t, 3>{1, 2, 3}), std::nullopt);
}

TEST(BridgeKey, TwentyZ85CharactersFreshEachTime) {
  constexpr std::string_view alphabet =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
  std::set<std::string> keys;
  for (int i = 0; i < 8; ++i) {
    const auto key = make_bridge_key();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->size(), 20u);
    EXPECT_EQ(key->find_first_not_of(alphabet), std::string::npos) << *key;
    keys.insert(*key);
  }
  EXPECT_EQ(keys.size(), 8u);
}

TEST(BridgeKey, IsTheRandomSourcesSixteenBytesOrItsError) {
  const RandomSource counting = [](std::span<std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 17);
    return 0;
  };
  std::array<std::uint8_t, 16> expected_bytes{};
  counting(expected_bytes);
  EXPECT_EQ(make_bridge_key(counting), *z85_encode(expected_bytes));
  const RandomSource failing = [](std::span<std::uint8_t>) { return EIO; };
  EXPECT_EQ(make_bridge_key(failing), std::unexpected(EIO));
}

}  // namespace
}  // namespace vornake::integration
