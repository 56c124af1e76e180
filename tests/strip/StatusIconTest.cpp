// Tests of the status icons' drawing operations and the spinner's spokes.
#include "strip/StatusIcon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <variant>

namespace zumi {
namespace {

// Pins down the pictures that drawIcon returns as plain lists of drawing operations, so they can
// be compared without painting anything. Fixed statuses are compared whole against a table, while
// the spinner is taken apart spoke by spoke for its geometry and its alpha. Everything is centred
// on (6, 6) with y growing upwards: this circle spans 1.5 to 10.5 on both axes.
constexpr Rect kCircle{1.5, 1.5, 9, 9};
// Spans 4 to 8, so it shares its centre with the circle.
constexpr Rect kDot{4, 4, 4, 4};

struct DrawingCase {
  std::string status;
  IconDrawing expected;
};

TEST(DrawIcon, EachStatusHasItsShapeAndColour) {
  const Color orange{ColorRole::systemOrange};
  const Color label{ColorRole::label};
  const DrawingCase cases[] = {
      {"waiting",
       {{StrokeOval{kCircle, 1.3, orange},
         StrokePolyline{{{6, 9}, {6, 6}, {8, 5}}, 1.3, LineCap::round, orange}}}},
      {"unknown", {{DrawGlyph{"?", 12, {2.5, -1}, orange}}}},
      {"stopped",
       {{FillRoundedRect{{3, 2, 2, 8}, 0.5, label}, FillRoundedRect{{7, 2, 2, 8}, 0.5, label}}}},
      {"completed", {{FillOval{kCircle, Color{ColorRole::systemGreen}}}}},
      {"none", {{StrokeOval{kCircle, 1.6, Color{ColorRole::calibratedWhite, 1.0}}}}},
      {"inactive", {{StrokeOval{kCircle, 1.6, Color{ColorRole::calibratedWhite, 1.0}}}}},
      {"idle", {{FillOval{kDot, Color{ColorRole::secondaryLabel}}}}},
      {"", {{FillOval{kDot, label}}}},
      // Words outside the vocabulary, compared exactly, fall to the empty status's picture.
      {"busy", {{FillOval{kDot, label}}}},
      {"Running", {{FillOval{kDot, label}}}},
      {"running ", {{FillOval{kDot, label}}}},
  };
  for (const DrawingCase& c : cases) {
    EXPECT_EQ(drawIcon(c.status, false, 0), c.expected) << '"' << c.status << '"';
    // Only the spinner depends on the frame and the motion setting.
    EXPECT_EQ(drawIcon(c.status, true, 5), c.expected) << '"' << c.status << '"';
  }
}

// The spokes of a spinner, in drawing order.
std::vector<StrokePolyline> spokes(bool reduceMotion, long frame) {
  std::vector<StrokePolyline> result;
  for (const DrawOp& op : drawIcon("running", reduceMotion, frame).ops) {
    // std::get throws when an operation is not a polyline, so a spinner that gained another kind
    // of shape fails here instead of losing it silently.
    result.push_back(std::get<StrokePolyline>(op));
  }
  return result;
}

TEST(DrawIcon, SpinnerHasEightRoundCappedGreenSpokes) {
  const std::vector<StrokePolyline> drawn = spokes(false, 0);
  ASSERT_EQ(drawn.size(), 8u);
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    // Neighbouring spokes are 45 degrees apart, counted anticlockwise from the right. Each runs
    // from radius 3 to radius 5, and the tolerance below absorbs rounding in the sine and cosine.
    const double a = static_cast<double>(i) * std::numbers::pi / 4;
    const StrokePolyline& spoke = drawn[i];
    EXPECT_EQ(spoke.lineWidth, 1.6);
    EXPECT_EQ(spoke.cap, LineCap::round);
    EXPECT_EQ(spoke.color.role, ColorRole::systemGreen);
    ASSERT_EQ(spoke.points.size(), 2u);
    EXPECT_NEAR(spoke.points[0].x, 6 + 3 * std::cos(a), 1e-12) << i;
    EXPECT_NEAR(spoke.points[0].y, 6 + 3 * std::sin(a), 1e-12) << i;
    EXPECT_NEAR(spoke.points[1].x, 6 + 5 * std::cos(a), 1e-12) << i;
    EXPECT_NEAR(spoke.points[1].y, 6 + 5 * std::sin(a), 1e-12) << i;
  }
  // Spoke 0 points right, spoke 2 up.
  EXPECT_DOUBLE_EQ(drawn[0].points[0].x, 9);
  EXPECT_DOUBLE_EQ(drawn[0].points[1].x, 11);
  EXPECT_NEAR(drawn[2].points[1].x, 6, 1e-12);
  EXPECT_DOUBLE_EQ(drawn[2].points[1].y, 11);
}

// Alpha climbs in seven equal steps from 0.25 to 1.0 around the circle: at frame 0 spoke i has
// 0.25 + 0.75 * i / 7, which gives spoke 1 about 0.357.
TEST(DrawIcon, SpinnerAtFrameZeroIsBrightestOnSpokeSeven) {
  const std::vector<StrokePolyline> drawn = spokes(false, 0);
  EXPECT_EQ(drawn[7].color.alpha, 1.0);
  EXPECT_EQ(drawn[0].color.alpha, 0.25);
  EXPECT_DOUBLE_EQ(drawn[1].color.alpha, 0.25 + 0.75 / 7);
}

// The frame turns the whole ramp, so spoke i takes step (i - frame) modulo 8. At frame 3, spoke 3
// takes step 0, spoke 4 step 1, spoke 1 step 6 and spoke 2 step 7, the brightest.
TEST(DrawIcon, SpinnerFrameMovesTheBrightSpoke) {
  const std::vector<StrokePolyline> drawn = spokes(false, 3);
  EXPECT_EQ(drawn[2].color.alpha, 1.0);
  EXPECT_EQ(drawn[3].color.alpha, 0.25);
  // The tail fades behind the brightest spoke: spoke 1 one step dimmer than spoke 2.
  EXPECT_DOUBLE_EQ(drawn[1].color.alpha, 6.0 / 7 * 0.75 + 0.25);
  EXPECT_DOUBLE_EQ(drawn[4].color.alpha, 1.0 / 7 * 0.75 + 0.25);
}

// With reduced motion the ramp stays where frame 0 puts it. Comparing whole drawings also catches
// a frame that leaks into the spokes not checked one by one.
TEST(DrawIcon, SpinnerWithReducedMotionIgnoresTheFrame) {
  for (long frame : {0L, 3L, 7L}) {
    const std::vector<StrokePolyline> drawn = spokes(true, frame);
    EXPECT_EQ(drawn[7].color.alpha, 1.0) << frame;
    EXPECT_EQ(drawn[0].color.alpha, 0.25) << frame;
    EXPECT_EQ(drawIcon("running", true, frame), drawIcon("running", true, 0)) << frame;
  }
}

}  // namespace
}  // namespace zumi
