// Tests of the strip's layout: entries, overflow, segments and icon positions.
#include "strip/StripLayout.h"

#include <gtest/gtest.h>

#include <string>

#include "fakes/FakeTextMeasure.h"
#include "strip/TitleText.h"

namespace zumi {
namespace {

// Widths by the fake measurer: "＋" 7.5; a regular piece "  " + icon + " XY" is 12 + 12 + 18 = 42.
constexpr double kPlus = 7.5;
constexpr double kPiece = 42;

// The plus leads the title in every layout, in a larger and heavier font than the pieces.
const TextRun kPlusRun{"＋", 15, FontWeight::medium, ColorRole::label};

// Neither focused nor minimised, so a piece made from it has regular weight and no arrows.
Item item(const std::string& name, const std::string& status = "idle") {
  return Item{"/w/" + name, name, "/w/" + name, status, false, false};
}

// The label map belongs to the fixture and is read at each layout call, so a test fills or
// replaces it first. Labels stay in the map between calls to numbered within one test.
class StripLayoutTest : public ::testing::Test {
 protected:
  // The default limit is wide enough for ten two-character pieces, which end at 7.5 + 10 * 42 =
  // 427.5, so overflow appears only when a test asks for a smaller one.
  StripLayout layout(const std::vector<Item>& items, double limit = 1000, bool reduceMotion = false,
                     long frame = 0) {
    return layoutStrip(items, labels, measure, limit, reduceMotion, frame);
  }

  // Every piece's label in these tests is two characters, so its width is known.
  std::vector<Item> numbered(int count) {
    std::vector<Item> items;
    // Keep the count at ten or below: item 10 would be labelled "P10", three characters, and the
    // width of 42 per piece would no longer hold.
    for (int i = 0; i < count; ++i) {
      Item next = item("p" + std::to_string(i), i % 2 == 0 ? "running" : "waiting");
      labels[next.folder] = "P" + std::to_string(i);
      items.push_back(next);
    }
    return items;
  }

  LabelMap labels;
  fake::FakeTextMeasure measure;
};

// The plus has an empty folder in its segment, which is a different value from the nullopt that
// marks the overflow entry.
TEST_F(StripLayoutTest, NoItemsShowOnlyThePlus) {
  const StripLayout result = layout({});
  EXPECT_EQ(result.title, Title{{kPlusRun}});
  EXPECT_EQ(result.segments, (std::vector<Segment>{{"", 0, kPlus}}));
  EXPECT_TRUE(result.iconRanges.empty());
  EXPECT_EQ(result.width, kPlus);
}

TEST_F(StripLayoutTest, ItemsThatDoNotFitGoToTheOverflowEntry) {
  const std::vector<Item> items = numbered(10);
  // Six pieces end at 7.5 + 6 × 42 = 259.5; a seventh would end at 301.5.
  const StripLayout result = layout(items, 300);
  EXPECT_EQ(plainText(result.title),
            "＋  \uFFFC P0  \uFFFC P1  \uFFFC P2  \uFFFC P3  \uFFFC P4  \uFFFC P5  +4  ");
  EXPECT_EQ(result.title.runs.back(),
            TitleRun(TextRun{"  +4  ", 12, FontWeight::regular, ColorRole::label}));
  const double six = kPlus + 6 * kPiece;
  std::vector<Segment> expected{{"", 0, kPlus}};
  for (int i = 0; i < 6; ++i) {
    expected.push_back({"/w/p" + std::to_string(i), kPlus + i * kPiece, kPlus + (i + 1) * kPiece});
  }
  // The overflow text is six characters of 6 each, hence 36. Its segment has no folder because it
  // stands for several projects.
  expected.push_back({std::nullopt, six, six + 36});
  EXPECT_EQ(result.segments, expected);
  // Each piece takes 2 + 1 + 3 = 6 UTF-16 units, so the icons sit at 3 + 6 * i. The overflow entry
  // carries no icon and adds no range.
  EXPECT_EQ(result.iconRanges, (std::vector<IconRange>{{3, 1, "running"},
                                                       {9, 1, "waiting"},
                                                       {15, 1, "running"},
                                                       {21, 1, "waiting"},
                                                       {27, 1, "running"},
                                                       {33, 1, "waiting"}}));
}

// The limits cover a strip with only the forced first piece (0), two pieces with overflow (100),
// six with overflow (300) and all ten without it (1000).
TEST_F(StripLayoutTest, SegmentsTileTheWholeTitle) {
  for (double limit : {0.0, 100.0, 300.0, 1000.0}) {
    const StripLayout result = layout(numbered(10), limit);
    ASSERT_FALSE(result.segments.empty());
    EXPECT_EQ(result.segments.front().start, 0) << limit;
    for (std::size_t i = 1; i < result.segments.size(); ++i) {
      // Each entry must start exactly where the previous one ends; a gap would leave a point of
      // the title that belongs to no entry. Exact comparison works because these widths are
      // multiples of one half, which doubles hold without rounding.
      EXPECT_EQ(result.segments[i].start, result.segments[i - 1].end) << limit << " " << i;
    }
    EXPECT_EQ(result.segments.back().end, measure.width(result.title)) << limit;
    EXPECT_EQ(result.width, result.segments.back().end) << limit;
  }
}

TEST_F(StripLayoutTest, FitTestReservesNoRoomForTheOverflowEntry) {
  // Seven pieces end exactly at the limit, which still fits; the overflow entry then overshoots.
  const double limit = kPlus + 7 * kPiece;
  const StripLayout result = layout(numbered(10), limit);
  ASSERT_EQ(result.iconRanges.size(), 7u);
  EXPECT_EQ(result.segments.back(), (Segment{std::nullopt, limit, limit + 36}));
  EXPECT_GT(result.width, limit);
}

// One piece already ends at 49.5, far beyond the limit of 10, yet it is kept. Alone it gets no
// overflow entry, since nothing is hidden.
TEST_F(StripLayoutTest, TheFirstProjectIsShownHoweverWide) {
  const std::vector<Item> one = numbered(1);
  const StripLayout alone = layout(one, 10);
  EXPECT_EQ(plainText(alone.title), "＋  \uFFFC P0");
  EXPECT_EQ(alone.segments.size(), 2u);
  EXPECT_EQ(alone.iconRanges.size(), 1u);

  const StripLayout withOthers = layout(numbered(3), 10);
  EXPECT_EQ(plainText(withOthers.title), "＋  \uFFFC P0  +2  ");
  EXPECT_EQ(withOthers.segments.size(), 3u);
  EXPECT_EQ(withOthers.segments.back().folder, std::nullopt);
}

struct PieceCase {
  std::string name;
  bool focused;
  std::optional<bool> minimized;
  FontWeight weight;
  std::string text;
};

// Focus sets the weight of both the leading spaces and the label, and a known minimised state puts
// arrows before the label. An undetermined state looks the same as not minimised.
TEST_F(StripLayoutTest, PieceRunsFollowFocusAndMinimisation) {
  const PieceCase cases[] = {
      {"plain", false, false, FontWeight::regular, " API"},
      {"minimised", false, true, FontWeight::regular, " ↘↖ API"},
      {"undetermined", false, std::nullopt, FontWeight::regular, " API"},
      {"focused", true, false, FontWeight::semibold, " API"},
      {"focused and minimised", true, true, FontWeight::semibold, " ↘↖ API"},
  };
  for (const PieceCase& c : cases) {
    Item project{"/w/api", "api", "/w/api", "waiting", c.focused, c.minimized};
    labels = {{"/w/api", "API"}};
    const StripLayout result = layout({project}, 1000, true, 5);
    // The leading spaces carry no colour. The motion setting and frame reach the waiting icon too,
    // although its picture does not depend on them.
    const Title expected{{kPlusRun, TextRun{"  ", 12, c.weight, std::nullopt},
                          IconRun{"waiting", true, 5},
                          TextRun{c.text, 12, c.weight, ColorRole::label}}};
    EXPECT_EQ(result.title, expected) << c.name;
  }
}

TEST_F(StripLayoutTest, MissingLabelFallsBackToTheName) {
  const StripLayout result = layout({item("Catalog Client")});
  EXPECT_EQ(plainText(result.title), "＋  \uFFFC Catalog Client");
}

// The emoji is a surrogate pair and counts as two units. Counting UTF-8 bytes would already
// misplace the first icon, at 5 instead of 3, because the full-width plus takes three bytes.
TEST_F(StripLayoutTest, IconLocationsCountUtf16Units) {
  std::vector<Item> items{item("smile"), item("next", "running")};
  labels = {{"/w/smile", "😀"}, {"/w/next", "NEXT"}};
  const StripLayout result = layout(items);
  // "＋" 1, "  " 2, icon 1, " 😀" 3: the second piece starts at 7, its icon at 9.
  EXPECT_EQ(result.iconRanges, (std::vector<IconRange>{{3, 1, "idle"}, {9, 1, "running"}}));
}

}  // namespace
}  // namespace zumi
