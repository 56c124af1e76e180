// The text forms of points and rectangles.
#include "protocol/GeometryText.h"

#include <gtest/gtest.h>

namespace zumi {
namespace {

// Checks that rectangles and points turn into brace-wrapped text whose numbers use the fewest
// digits that still read back as the same double.
struct RectCase {
  const char* name;
  Rect rect;
  const char* text;
};

// GoogleTest finds this overload by argument type and prints the row's name in failures.
void PrintTo(const RectCase& c, std::ostream* out) {
  *out << c.name;
}

class RectText : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectText, Forms) {
  EXPECT_EQ(stringFromRect(GetParam().rect), GetParam().text);
}

const RectCase kRects[] = {
    {"zero", {0, 0, 0, 0}, "{{0, 0}, {0, 0}}"},
    {"strip", {0, 0, 120.5, 22}, "{{0, 0}, {120.5, 22}}"},
    {"screen_corner", {1800, 1058, 120, 22}, "{{1800, 1058}, {120, 22}}"},
    {"negative_origin", {-1920, -0.5, 10, 10}, "{{-1920, -0.5}, {10, 10}}"},
    {"shortest_round_trip",
     {0.1, 1.0 / 3.0, 0.3, 2.675},
     "{{0.1, 0.3333333333333333}, {0.3, 2.675}}"},
    {"large", {1e21, 123456789, 1e-7, 4294967296}, "{{1e+21, 123456789}, {1e-07, 4294967296}}"},
};

// The names become part of the test names, so a new row needs a unique one made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, RectText, ::testing::ValuesIn(kRects),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(PointText, Forms) {
  EXPECT_EQ(stringFromPoint({0, 0}), "{0, 0}");
  EXPECT_EQ(stringFromPoint({1.25, -3}), "{1.25, -3}");
  // The sum is not the double nearest to 0.3, so its text needs 17 significant digits.
  EXPECT_EQ(stringFromPoint({22, 0.1 + 0.2}), "{22, 0.30000000000000004}");
}

}  // namespace
}  // namespace zumi
