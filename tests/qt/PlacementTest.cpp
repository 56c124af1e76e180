// Where the strip and the creation form go on screen.
#include <gtest/gtest.h>

#include "backends/qt/QtPlacement.h"

namespace zumi {
namespace {

// position is the gap between the strip's right edge and the screen's, so a larger value moves the
// strip left.
struct StripCase {
  const char* name;
  QRect screen;
  double position;
  double length;
  QRect expected;
};

// The left edge is the screen's right edge minus position and length: 1440 - 60 - 100 = 1280, and
// on the second screen 1440 + 1920 - 60 - 200 = 3100. The length is rounded up first, 99.2 to 100,
// and is at least 1, so an empty strip sits at 1000 - 60 - 1 = 939. Positions that would push the
// strip off either side are clamped.
TEST(StripGeometry, SitsOnTheTopEdgeRightAlignedAndStaysOnScreen) {
  const StripCase cases[] = {
      {"seeded position", {0, 0, 1440, 900}, 60, 100, {1280, 0, 100, 24}},
      {"flush right", {0, 0, 1440, 900}, 0, 100, {1340, 0, 100, 24}},
      {"second screen", {1440, 100, 1920, 1080}, 60, 200, {3100, 100, 200, 24}},
      {"fractional length rounds up", {0, 0, 1000, 800}, 10, 99.2, {890, 0, 100, 24}},
      {"position beyond the left edge", {0, 0, 1000, 800}, 5000, 100, {0, 0, 100, 24}},
      {"negative position", {0, 0, 1000, 800}, -40, 100, {900, 0, 100, 24}},
      {"no length yet", {0, 0, 1000, 800}, 60, 0, {939, 0, 1, 24}},
  };
  for (const StripCase& c : cases) {
    EXPECT_EQ(stripGeometry(c.screen, c.position, c.length), c.expected) << c.name;
  }
}

// The result is the part of the work area that lies on the screen. When they do not overlap, as
// with a work area ending at x 1440 where the screen begins, or when the work area is empty, the
// whole screen is used.
TEST(StripArea, IsTheWorkAreaOnTheScreen) {
  struct Case {
    const char* name;
    QRect screen, workArea, expected;
  } cases[] = {
      {"no panel", {0, 0, 1440, 900}, {0, 0, 1440, 900}, {0, 0, 1440, 900}},
      {"a dock reserving 40 at the top", {0, 0, 1440, 900}, {0, 40, 1440, 860}, {0, 40, 1440, 860}},
      {"a panel at the bottom only", {0, 0, 1440, 900}, {0, 0, 1440, 868}, {0, 0, 1440, 868}},
      {"a dock on the right", {0, 0, 1440, 900}, {0, 0, 1376, 900}, {0, 0, 1376, 900}},
      // _NET_WORKAREA is one rectangle over all screens; only its part on this one counts.
      {"spanning two screens", {1440, 0, 1920, 1080}, {0, 32, 3360, 1048}, {1440, 32, 1920, 1048}},
      {"off this screen", {1440, 0, 1920, 1080}, {0, 32, 1440, 868}, {1440, 0, 1920, 1080}},
      {"none reported", {0, 0, 1440, 900}, {}, {0, 0, 1440, 900}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stripArea(c.screen, c.workArea), c.expected) << c.name;
  }
}

TEST(StripGeometry, SitsAtTheTopRightOfTheWorkAreaBelowAPanel) {
  const QRect screen{0, 0, 1440, 900};
  // Chains the two functions, so the gap of 60 counts from the work area's right edge: with the
  // dock on the right, 1376 - 60 - 100 = 1216.
  const auto placed = [&](const QRect& workArea) {
    return stripGeometry(stripArea(screen, workArea), 60, 100);
  };
  EXPECT_EQ(placed({0, 40, 1440, 860}), QRect(1280, 40, 100, 24));  // a top dock of 40
  EXPECT_EQ(placed({0, 0, 1376, 900}), QRect(1216, 0, 100, 24));    // a right dock of 64
  EXPECT_EQ(placed(screen), QRect(1280, 0, 100, 24));               // the dock gone again
}

// Pointer movement to the right is positive while position grows to the left, so dx is subtracted:
// 60 - (-30) = 90. The result stays between 0 and screenWidth - length, 1340 here. For a strip
// wider than the screen that upper limit is negative, 1440 - 2000 = -560, and 0 must win.
TEST(DraggedPosition, FollowsThePointerWithinTheScreen) {
  struct Case {
    const char* name;
    double start, dx, length, screenWidth, expected;
  } cases[] = {
      {"left by 30", 60, -30, 100, 1440, 90},
      {"right by 20", 60, 20, 100, 1440, 40},
      {"past the right edge", 60, 500, 100, 1440, 0},
      {"past the left edge", 60, -5000, 100, 1440, 1340},
      {"wider than the screen", 0, -10, 2000, 1440, 0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(draggedPosition(c.start, c.dx, c.length, c.screenWidth), c.expected) << c.name;
  }
}

// The form starts at the anchor's bottom edge, but not above the screen's top: 24 becomes 32 below
// the panel. Its x is limited to 1920 - 420 = 1500. Under the low anchor it would end at 1080 +
// 246 = 1326, past the screen, so it goes above instead, at 1060 - 246 = 814.
TEST(FormPosition, HangsUnderTheAnchorAtItsLeftAndStaysOnScreen) {
  const QSize form(420, 246);
  struct Case {
    const char* name;
    QRectF anchor;
    QRect screen;
    QPoint expected;
  } cases[] = {
      {"under the anchor", {1000, 0, 22, 24}, {0, 0, 1920, 1080}, {1000, 24}},
      {"pushed left at the right edge", {1800, 0, 22, 24}, {0, 0, 1920, 1080}, {1500, 24}},
      {"below a panel that covers the strip", {1000, 0, 22, 24}, {0, 32, 1920, 1048}, {1000, 32}},
      {"above when no room below", {1000, 1060, 22, 20}, {0, 0, 1920, 1080}, {1000, 814}},
      {"left edge", {-50, 0, 22, 24}, {0, 0, 1920, 1080}, {0, 24}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formPosition(c.anchor, form, c.screen), c.expected) << c.name;
  }
}

// The incoming y is the distance from the form's bottom to the rectangle's lower edge, so the top
// is height - y - rectangle height: 246 - 210 - 22 = 14 and 246 - 12 - 62 = 172. Width, height and
// x pass through unchanged.
TEST(FormFrame, MeasuresFromTheTopInsteadOfTheBottom) {
  EXPECT_EQ(formFrame(Rect{18, 210, 384, 22}, 246), QRect(18, 14, 384, 22));
  EXPECT_EQ(formFrame(Rect{18, 12, 334, 62}, 246), QRect(18, 172, 334, 62));
  EXPECT_EQ(formFrame(Rect{0, 0, 420, 246}, 246), QRect(0, 0, 420, 246));
}

}  // namespace
}  // namespace zumi
