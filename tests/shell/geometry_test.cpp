#include "platform/geometry.h"

#include <gtest/gtest.h>

namespace vornake::platform {
namespace {

TEST(Geometry, CentringDropsTheRemainderAndAllowsNegativeOffsets) {
  struct Case {
    PhysicalRect work_area;
    PhysicalSize window;
    PhysicalPosition expected;
  };
  const Case cases[] = {
      {{{0, 0}, {1920, 1080}}, {1440, 900}, {240, 90}},
      {{{0, 25}, {1920, 1055}}, {1440, 900}, {240, 102}},     // 155 / 2 drops the half
      {{{1920, 0}, {2560, 1440}}, {1440, 900}, {2480, 270}},  // a monitor right of another
      {{{0, 0}, {1280, 800}}, {1440, 900}, {-80, -50}},       // smaller than the window
      {{{0, 0}, {1279, 799}}, {1440, 900}, {-80, -50}},       // -161 / 2 drops towards zero
      {{{0, 0}, {2880, 1800}}, {2880, 1800}, {0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(centred_in(c.work_area, c.window), c.expected)
        << c.work_area.size.width << "x" << c.work_area.size.height;
  }
}

TEST(Geometry, LogicalToPhysical) {
  EXPECT_EQ(to_physical({1440, 900}, 1.0), (PhysicalSize{1440, 900}));
  EXPECT_EQ(to_physical({1440, 900}, 2.0), (PhysicalSize{2880, 1800}));
  EXPECT_EQ(to_physical({900, 600}, 1.25), (PhysicalSize{1125, 750}));
}

}  // namespace
}  // namespace vornake::platform
