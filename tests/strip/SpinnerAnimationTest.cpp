// Tests of one spinner animation step over a laid-out title.
#include "strip/SpinnerAnimation.h"

#include <gtest/gtest.h>

#include <variant>

#include "fakes/FakeTextMeasure.h"
#include "strip/StripLayout.h"

namespace zumi {
namespace {

// Steps a laid-out title by one spinner frame without laying it out again. The frame counter wraps
// after 7, and an exact lower-case "running" among the icon ranges tells whether there is anything
// to animate. The fixture lays its items out at frame 2, so the frame 3 or 4 that withSpinnerFrame
// writes shows up as a difference.
TEST(AnimationFrame, CyclesThroughEightPhases) {
  EXPECT_EQ(nextAnimationFrame(0), 1);
  EXPECT_EQ(nextAnimationFrame(6), 7);
  EXPECT_EQ(nextAnimationFrame(7), 0);
}

TEST(AnimationFrame, RunsOnlyWithARunningIcon) {
  EXPECT_FALSE(hasRunningIcon({}));
  EXPECT_FALSE(hasRunningIcon({{3, 1, "waiting"}, {9, 1, "Running"}}));
  EXPECT_TRUE(hasRunningIcon({{3, 1, "waiting"}, {9, 1, "running"}}));
}

class SpinnerAnimationTest : public ::testing::Test {
 protected:
  // The limit of 1000 lets all three pieces in, with a waiting icon between two running ones. In
  // UTF-16 units the icons sit at 3, 8 and 16; the last is pushed along by the arrows in B's
  // label.
  SpinnerAnimationTest() {
    const std::vector<Item> items{
        {"/w/a", "a", "/w/a", "running", true, false},
        {"/w/b", "b", "/w/b", "waiting", false, true},
        {"/w/c", "c", "/w/c", "running", false, std::nullopt},
    };
    shown =
        layoutStrip(items, {{"/w/a", "A"}, {"/w/b", "B"}, {"/w/c", "C"}}, measure, 1000, false, 2);
  }

  fake::FakeTextMeasure measure;
  StripLayout shown;
};

TEST_F(SpinnerAnimationTest, ReplacesOnlyTheRunningIcons) {
  const Title next = withSpinnerFrame(shown.title, shown.iconRanges, 3, false);
  ASSERT_EQ(next.runs.size(), shown.title.runs.size());
  // Runs: "＋", then per piece "  ", icon, label; the icons are runs 2, 5 and 8.
  for (std::size_t i = 0; i < next.runs.size(); ++i) {
    if (i == 2 || i == 8) {
      EXPECT_EQ(next.runs[i], TitleRun(IconRun{"running", false, 3})) << i;
    } else {
      EXPECT_EQ(next.runs[i], shown.title.runs[i]) << i;
    }
  }
  EXPECT_EQ(shown.title.runs[5], TitleRun(IconRun{"waiting", false, 2}));
  // Equal width means the segments measured for the old title still fit the new one.
  EXPECT_EQ(measure.width(next), shown.width);
}

TEST_F(SpinnerAnimationTest, CarriesTheMotionSetting) {
  const Title next = withSpinnerFrame(shown.title, shown.iconRanges, 4, true);
  EXPECT_EQ(next.runs[2], TitleRun(IconRun{"running", true, 4}));
  EXPECT_EQ(next.runs[8], TitleRun(IconRun{"running", true, 4}));
}

// The title still holds running icons here, so it is the status in the ranges, not the one in the
// title, that picks the runs to replace.
TEST_F(SpinnerAnimationTest, LeavesTheTitleAloneWithoutRunningRanges) {
  std::vector<IconRange> ranges = shown.iconRanges;
  for (IconRange& range : ranges) range.status = "completed";
  EXPECT_EQ(withSpinnerFrame(shown.title, ranges, 3, false), shown.title);
}

TEST_F(SpinnerAnimationTest, RangeOffAnIconChangesNothing) {
  // Location 1 is inside the first piece's leading spaces, location 99 past the end.
  const std::vector<IconRange> ranges{{1, 1, "running"}, {99, 1, "running"}};
  EXPECT_EQ(withSpinnerFrame(shown.title, ranges, 3, false), shown.title);
}

}  // namespace
}  // namespace zumi
