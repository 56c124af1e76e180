// The strip click decision: hit testing, fallbacks to the menu, and the "lastClick" keys.
#include "interaction/ClickDecision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace zumi {
namespace {

using Json = nlohmann::json;

// The fraction shows that the time is passed on unrounded; half a unit is exact in a double, so it
// can be compared for equality.
constexpr double kTime = 1700000000123.5;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// "＋" from 0 to 12, project A from 12 to 60, project B from 60 to 110.
const std::vector<Segment> kThree = {
    {std::string(""), 0, 12}, {std::string("/p/A"), 12, 60}, {std::string("/p/B"), 60, 110}};

// The button is 200 x 24 at screen x 1000; the title, 110 wide, is centred in bounds of the same
// size, so the text starts at x 45 of the button: text offset X is pointer x − 45.
StripGeometry geometryAtTextX(double textX, double titleWidth = 110) {
  // 45 is (200 − 110) / 2 and holds for the default title width only. With another `titleWidth`
  // the pointer stays where it is and the real text offset is no longer `textX`.
  const Point pointer{textX + 45, 10};
  return StripGeometry{
      {pointer.x + 1000, pointer.y}, pointer, {0, 0, 200, 24}, Rect{0, 0, 200, 24}, titleWidth};
}

// The event's own point (50, 11) deliberately agrees with no pointer from geometryAtTextX, whose y
// is 10. A decision made from the event instead of the geometry would therefore show.
ClickEvent leftClick() {
  return ClickEvent{kLeftMouseUp, false, {50, 11}};
}

// For checks on which keys were written, whatever their values.
std::set<std::string> keysOf(const Json& object) {
  std::set<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.insert(key);
  return keys;
}

struct HitCase {
  const char* name;
  double textX;
  std::vector<Segment> segments;
  const char* result;
  ClickAction action;
  // An empty string is different from absent: the "＋" entry and the overflow both record "folder"
  // as "", while a miss must not write the key.
  std::optional<std::string> folderKey;  // absent: no "folder" key
  // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
  // raw bytes.
  friend void PrintTo(const HitCase& c, std::ostream* out) { *out << c.name; }
};

class ClickHitTest : public testing::TestWithParam<HitCase> {};

TEST_P(ClickHitTest, DecidesByTheSegmentUnderThePointer) {
  const HitCase& c = GetParam();
  const ClickDecision decision =
      decideClick(kTime, leftClick(), geometryAtTextX(c.textX), c.segments);
  EXPECT_EQ(decision.lastClick["result"], c.result);
  EXPECT_EQ(decision.action, c.action);
  if (c.folderKey) {
    EXPECT_EQ(decision.lastClick.value("folder", "<none>"), *c.folderKey);
  } else {
    EXPECT_FALSE(decision.lastClick.contains("folder"));
  }
  // The offset is recorded for misses as well, negative ones included, such as -1 to the left of
  // the text.
  EXPECT_DOUBLE_EQ(decision.lastClick["textX"].get<double>(), c.textX);
}

// The last segment has no folder at all, unlike the "＋" entry, whose folder is an empty string.
// That difference separates showing the menu from showing the creation entry.
const std::vector<Segment> kWithOverflow = {
    {std::string(""), 0, 12}, {std::string("/p/A"), 12, 60}, {std::nullopt, 60, 80}};

// Segments are half-open. Offset 12 is the end of "＋" and the start of A and goes to A; 60 goes to
// B in the same way; 110 ends B with nothing after it and misses. The case names become test
// names, so they have to be unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Segments, ClickHitTest,
    testing::Values(
        HitCase{"PlusEntry", 5, kThree, "project", {ClickActionKind::showCreation, ""}, ""},
        HitCase{"StartIsInclusive",
                12,
                kThree,
                "project",
                {ClickActionKind::openProject, "/p/A"},
                "/p/A"},
        HitCase{
            "SecondProject", 60, kThree, "project", {ClickActionKind::openProject, "/p/B"}, "/p/B"},
        HitCase{"EndIsExclusive",
                110,
                kThree,
                "miss-show-menu",
                {ClickActionKind::showMenu, ""},
                std::nullopt},
        HitCase{"LeftOfTheText",
                -1,
                kThree,
                "miss-show-menu",
                {ClickActionKind::showMenu, ""},
                std::nullopt},
        HitCase{"PastTheLastSegment",
                140,
                kThree,
                "miss-show-menu",
                {ClickActionKind::showMenu, ""},
                std::nullopt},
        HitCase{"Overflow", 70, kWithOverflow, "overflow", {ClickActionKind::showMenu, ""}, ""},
        HitCase{
            "NoSegments", 5, {}, "miss-show-menu", {ClickActionKind::showMenu, ""}, std::nullopt}),
    [](const testing::TestParamInfo<HitCase>& c) { return std::string(c.param.name); });

TEST(ClickDecision, HitRecordsEveryStepOfTheHandling) {
  // Text offset 30 puts the pointer at 30 + 45 = 75 in the button and at 1075 on the screen. It
  // falls into 12 to 60, so project A is opened. The event's point is recorded but takes no part
  // in this.
  const ClickDecision decision = decideClick(kTime, leftClick(), geometryAtTextX(30), kThree);
  const Json expected = {
      {"time", kTime},
      {"source", "strip"},
      {"eventType", 2},
      {"eventPointX", 50},
      {"eventPointY", 11},
      {"screenPoint", "{1075, 10}"},
      {"coordinateSource", "screen-cursor"},
      {"pointX", 75},
      {"pointY", 10},
      {"bounds", "{{0, 0}, {200, 24}}"},
      {"titleRect", "{{0, 0}, {200, 24}}"},
      {"titleWidth", 110},
      {"textX", 30},
      {"segments", Json::array({{{"folder", ""}, {"start", 0}, {"end", 12}},
                                {{"folder", "/p/A"}, {"start", 12}, {"end", 60}},
                                {{"folder", "/p/B"}, {"start", 60}, {"end", 110}}})},
      {"result", "project"},
      {"folder", "/p/A"},
  };
  // Compares the whole object, so a key too many fails as well as one missing. Whole numbers
  // written as integers above still match, because the JSON library compares integers and
  // floating-point numbers by value.
  EXPECT_EQ(decision.lastClick, expected);
}

// In the record the missing folder becomes "", the same as for "＋"; only "result" tells the two
// apart afterwards.
TEST(ClickDecision, OverflowSegmentIsListedWithAnEmptyFolder) {
  const ClickDecision decision =
      decideClick(kTime, leftClick(), geometryAtTextX(70), kWithOverflow);
  ASSERT_EQ(decision.lastClick["segments"].size(), 3u);
  EXPECT_EQ(decision.lastClick["segments"][2], Json({{"folder", ""}, {"start", 60}, {"end", 80}}));
}

TEST(ClickDecision, EmptySegmentListIsRecordedAsAnEmptyArray) {
  const ClickDecision decision = decideClick(kTime, leftClick(), geometryAtTextX(5), {});
  // An empty array is not equal to null, so the key must hold a real list even when there is
  // nothing in it.
  EXPECT_EQ(decision.lastClick["segments"], Json::array());
}

TEST(ClickDecision, RightClickOpensTheMenuWithoutPointKeys) {
  const ClickEvent right{kRightMouseUp, false, {50, 11}};
  // The same geometry would open project A on a left click. The right button is decided before the
  // geometry is looked at, so no coordinates are recorded.
  const ClickDecision decision = decideClick(kTime, right, geometryAtTextX(30), kThree);
  EXPECT_EQ(decision.action.kind, ClickActionKind::showMenu);
  EXPECT_EQ(decision.lastClick,
            Json({{"time", kTime}, {"source", "strip"}, {"eventType", 4}, {"result", "menu"}}));
}

TEST(ClickDecision, CommandHeldRecordsOnlyFourKeysAndDoesNothing) {
  // The Command key is checked before the button: even the right button, which otherwise opens the
  // menu, does nothing.
  for (unsigned type : {kLeftMouseUp, kRightMouseUp}) {
    const ClickEvent drag{type, true, {50, 11}};
    const ClickDecision decision = decideClick(kTime, drag, geometryAtTextX(30), kThree);
    EXPECT_EQ(decision.action.kind, ClickActionKind::none);
    EXPECT_EQ(keysOf(decision.lastClick),
              (std::set<std::string>{"time", "source", "eventType", "result"}));
    EXPECT_EQ(decision.lastClick["result"], "command-drag");
  }
}

// The checks run in order and each records what was known by then: without an event there is no
// "eventType", without a window the type is there but no coordinates are.
TEST(ClickDecision, NoEventAndNoWindowDoNothing) {
  const ClickDecision noEvent = decideClick(kTime, std::nullopt, geometryAtTextX(30), kThree);
  EXPECT_EQ(noEvent.lastClick,
            Json({{"time", kTime}, {"source", "strip"}, {"result", "no-event"}}));
  EXPECT_EQ(noEvent.action.kind, ClickActionKind::none);

  const ClickDecision noWindow = decideClick(kTime, leftClick(), std::nullopt, kThree);
  EXPECT_EQ(
      noWindow.lastClick,
      Json({{"time", kTime}, {"source", "strip"}, {"eventType", 2}, {"result", "no-window"}}));
  EXPECT_EQ(noWindow.action.kind, ClickActionKind::none);
}

TEST(ClickDecision, PointerOutsideTheButtonShowsTheMenu) {
  StripGeometry geometry = geometryAtTextX(30);
  geometry.pointer = {200, 10};  // on the right edge, which is outside
  // Kept in step with the pointer by hand, as the two are independent fields: 200 in the button is
  // 1200 on the screen.
  geometry.screenPoint = {1200, 10};
  const ClickDecision decision = decideClick(kTime, leftClick(), geometry, kThree);
  EXPECT_EQ(decision.lastClick["result"], "cursor-outside-show-menu");
  EXPECT_EQ(decision.action.kind, ClickActionKind::showMenu);
  EXPECT_EQ(decision.lastClick["screenPoint"], "{1200, 10}");
  EXPECT_EQ(decision.lastClick["coordinateSource"], "screen-cursor");
  // The record stops at the screen position; the keys that describe a place within the button are
  // written only once the pointer is known to be inside.
  EXPECT_FALSE(decision.lastClick.contains("pointX"));
  EXPECT_FALSE(decision.lastClick.contains("segments"));
}

TEST(ClickDecision, TitleRectangleSetsWhereTheTextStarts) {
  // Title rectangle 20..120 (midX 70): the 110-wide text starts at 15.
  StripGeometry geometry = geometryAtTextX(0);
  geometry.pointer = {20, 10};
  geometry.titleRect = Rect{20, 0, 100, 24};
  // The text starts at 70 − 110 / 2 = 15, so the pointer at 20 is at text offset 5, within "＋".
  const ClickDecision inCell = decideClick(kTime, leftClick(), geometry, kThree);
  EXPECT_DOUBLE_EQ(inCell.lastClick["textX"].get<double>(), 5);
  EXPECT_EQ(inCell.lastClick["titleRect"], "{{20, 0}, {100, 24}}");
  EXPECT_EQ(inCell.action.kind, ClickActionKind::showCreation);

  // Without a cell the bounds (midX 100) are the title rectangle: the text starts at 45.
  geometry.titleRect.reset();
  // Now the start is 100 − 55 = 45 and the same pointer is at 20 − 45 = -25, left of the text. The
  // record shows the rectangle that was actually used.
  const ClickDecision noCell = decideClick(kTime, leftClick(), geometry, kThree);
  EXPECT_DOUBLE_EQ(noCell.lastClick["textX"].get<double>(), -25);
  EXPECT_EQ(noCell.lastClick["titleRect"], "{{0, 0}, {200, 24}}");
  EXPECT_EQ(noCell.lastClick["result"], "miss-show-menu");
}

TEST(ClickDecision, UnmeasurableTitleHitsNothing) {
  // The NaN width makes the text offset NaN, and every comparison with NaN is false. The pointer
  // itself is inside the button, so this ends as a miss and not as a cursor outside.
  const ClickDecision decision = decideClick(kTime, leftClick(), geometryAtTextX(30, kNaN), kThree);
  EXPECT_EQ(decision.lastClick["result"], "miss-show-menu");
  EXPECT_EQ(decision.action.kind, ClickActionKind::showMenu);
}

TEST(HitSegment, NaNNeverHits) {
  EXPECT_EQ(hitSegment(kThree, kNaN), std::nullopt);
  // Even a segment without limits must not take NaN, while 0 hits it; a test written as "not
  // before the start and not past the end" would let NaN through.
  const std::vector<Segment> unbounded = {{std::string("/p/A"),
                                           -std::numeric_limits<double>::infinity(),
                                           std::numeric_limits<double>::infinity()}};
  EXPECT_EQ(hitSegment(unbounded, kNaN), std::nullopt);
  EXPECT_EQ(hitSegment(unbounded, 0), 0u);
}

// The result is an index into the list. Offset 20 lies in both segments and gives 0, the earlier
// one; 55 is past the first one's end and gives 1.
TEST(HitSegment, FirstOfOverlappingSegmentsWins) {
  const std::vector<Segment> overlapping = {{std::string("/p/A"), 0, 50},
                                            {std::string("/p/B"), 10, 60}};
  EXPECT_EQ(hitSegment(overlapping, 20), 0u);
  EXPECT_EQ(hitSegment(overlapping, 55), 1u);
}

TEST(RectContainsPoint, MinimumEdgesInMaximumEdgesOut) {
  // Covers x from 10 up to but not including 110, and y from 20 up to but not including 44.
  const Rect rect{10, 20, 100, 24};
  EXPECT_TRUE(rectContainsPoint(rect, {10, 20}));
  EXPECT_TRUE(rectContainsPoint(rect, {109.9, 43.9}));
  EXPECT_FALSE(rectContainsPoint(rect, {110, 30}));
  EXPECT_FALSE(rectContainsPoint(rect, {50, 44}));
  EXPECT_FALSE(rectContainsPoint(rect, {9.9, 30}));
  EXPECT_FALSE(rectContainsPoint(rect, {kNaN, 30}));
  // With no width, start and end coincide, so not even a point on the left edge is inside.
  EXPECT_FALSE(rectContainsPoint({10, 20, 0, 24}, {10, 30}));
  // A rectangle with a negative width covers the same area as its standardised form.
  EXPECT_TRUE(rectContainsPoint({110, 20, -100, 24}, {10, 30}));
  // Standardised, this is 10 to 110 again, so 110 stays outside although it is the origin as
  // written.
  EXPECT_FALSE(rectContainsPoint({110, 20, -100, 24}, {110, 30}));
}

}  // namespace
}  // namespace zumi
