// Tests of the strip's width limit and length.
#include "strip/StripSize.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zumi {
namespace {

struct LimitCase {
  std::string name;
  std::optional<double> screenWidth;
  double limit;
};

TEST(WidthLimit, FollowsTheScreen) {
  const LimitCase cases[] = {
      {"usual laptop screen", 1440.0, 727.0000000000001},
      {"narrow screen keeps the floor", 300.0, 115},
      {"tiny screen keeps the floor", 100.0, 115},
      {"mid-sized screen", 2000.0, 1035},
      {"wide screen is capped", 2560.0, 1135},
      {"no screen at all", std::nullopt, 727.0000000000001},
  };
  for (const LimitCase& c : cases) {
    // Bit-exact: the fixed value must equal the formula's result for a 1440 point screen.
    EXPECT_EQ(widthLimit(c.screenWidth), c.limit) << c.name;
  }
}

TEST(StripLength, RoundsTheTitleUpAndAddsTwelve) {
  EXPECT_EQ(stripLength(295.5), 308);
  EXPECT_EQ(stripLength(300.0), 312);
  EXPECT_EQ(stripLength(7.01), 20);
}

}  // namespace
}  // namespace zumi
