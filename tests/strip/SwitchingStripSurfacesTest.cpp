// Strips that move between kinds of surface while the program runs, and where the strip belongs.
#include "strip/SwitchingStripSurfaces.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FakeDefaults.h"
#include "FakeStripSurface.h"
#include "strip/StripPlace.h"
#include "strip/SurfaceStatusBar.h"

namespace zumi {
namespace {

TEST(StripPlace, TheTopBarWhileTheExtensionAnswersElseTheWindowOfTheDesktop) {
  const struct {
    bool extension;
    bool toplevels;
    StripPlace place;
  } cases[] = {
      {true, false, StripPlace::topBar},   // GNOME with the extension
      {true, true, StripPlace::topBar},    // the extension wins over any other layer
      {false, true, StripPlace::overlay},  // a wlroots compositor
      {false, false, StripPlace::dock},    // X11, KWin, GNOME without the extension
  };
  for (const auto& c : cases) {
    EXPECT_EQ(chooseStripPlace(c.extension, c.toplevels), c.place)
        << c.extension << " " << c.toplevels;
  }
}

Title twoRuns() {
  return Title{.runs = {IconRun{.status = "running"}, TextRun{.text = "zumi"}}};
}

class SwitchingStrips : public ::testing::Test {
 protected:
  fake::FakeStripSurfaces dock;
  fake::FakeStripSurfaces bar;
  fake::FakeDefaults defaults;
  SwitchingStripSurfaces surfaces{dock};
  SurfaceStatusBar statusBar{surfaces, defaults};
};

TEST_F(SwitchingStrips, ANewSurfaceShowsAtOnceWhatTheOldOneShowed) {
  defaults.setDouble(positionKey("strip"), 120);
  std::unique_ptr<StatusItem> item = statusBar.create("strip");
  fake::FakeStripSurface* first = dock.last;
  item->setLength(88);
  item->button()->setTitle(twoRuns());
  item->button()->setToolTip("zumi — работает");
  item->button()->setAccessibilityLabel("Zumistrip");
  ASSERT_TRUE(first->visible);

  surfaces.use(bar);
  fake::FakeStripSurface* second = bar.last;
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(first->visible);
  EXPECT_TRUE(second->visible);
  EXPECT_EQ(second->length, 88);
  EXPECT_EQ(second->positions, std::vector<double>{120});
  EXPECT_EQ(second->toolTip, "zumi — работает");
  EXPECT_EQ(second->accessibleName, "Zumistrip");
  ASSERT_EQ(second->pictures.size(), 1U);
  EXPECT_EQ(second->pictures[0].title, twoRuns());
  EXPECT_EQ(second->pictures[0].icons.size(), 2U);
  EXPECT_FALSE(second->pictures[0].changedIcons);

  // What follows goes to the new surface only; the item keeps working through it.
  item->setLength(90);
  EXPECT_EQ(second->length, 90);
  EXPECT_EQ(first->length, 88);
  EXPECT_TRUE(item->isVisible());
  item->setVisible(false);
  EXPECT_FALSE(second->visible);
}

TEST_F(SwitchingStrips, AfterASpinnerStepTheNewSurfaceIsGivenTheWholePicture) {
  std::unique_ptr<StatusItem> item = statusBar.create("strip");
  item->button()->setTitle(twoRuns());
  Title stepped = twoRuns();
  std::get<IconRun>(stepped.runs[0]).frame = 3;
  item->button()->setTitle(stepped);
  ASSERT_TRUE(dock.last->pictures.back().changedIcons);

  surfaces.use(bar);
  ASSERT_EQ(bar.last->pictures.size(), 1U);
  EXPECT_EQ(bar.last->pictures[0].title, stepped);
  EXPECT_EQ(bar.last->pictures[0].icons.size(), 2U);
  EXPECT_FALSE(bar.last->pictures[0].changedIcons);
}

TEST_F(SwitchingStrips, PressesAndDragsComeFromTheSurfaceInUse) {
  std::unique_ptr<StatusItem> item = statusBar.create("strip");
  int clicks = 0;
  item->button()->setAction([&] { ++clicks; });
  fake::FakeStripSurface* first = dock.last;
  surfaces.use(bar);
  fake::FakeStripSurface* second = bar.last;

  EXPECT_FALSE(first->pressed);
  second->press({.button = StripButton::left, .point = {4, 5}});
  EXPECT_EQ(clicks, 1);
  ASSERT_TRUE(second->moved);
  second->moved(200);
  EXPECT_EQ(defaults.doubleValue(positionKey("strip")), 200);

  // Back on the first kind: a fresh surface, placed where the drag left the strip.
  surfaces.use(dock);
  EXPECT_NE(dock.last, first);
  EXPECT_EQ(dock.last->positions, std::vector<double>{200});
  dock.last->press({.button = StripButton::right});
  EXPECT_EQ(clicks, 2);
}

TEST_F(SwitchingStrips, AMoveDuringAPressLeavesThePressedSurfaceAliveAndAStripMayGoInAPress) {
  std::unique_ptr<StatusItem> item = statusBar.create("strip");
  fake::FakeStripSurface* first = dock.last;
  // The switch comes while the press is handled (a menu's loop runs under it), then the item is
  // removed from within the same press.
  item->button()->setAction([&] {
    surfaces.use(bar);
    EXPECT_FALSE(first->visible);  // still there to be asked
    item.reset();
  });
  first->press({.button = StripButton::left});
  EXPECT_EQ(item, nullptr);
  // Made afterwards, on the kind in use now.
  std::unique_ptr<StatusItem> again = statusBar.create("strip");
  EXPECT_TRUE(bar.last->visible);
}

TEST_F(SwitchingStrips, UsingTheKindInUseChangesNothing) {
  std::unique_ptr<StatusItem> item = statusBar.create("strip");
  fake::FakeStripSurface* first = dock.last;
  surfaces.use(dock);
  EXPECT_EQ(dock.last, first);
  EXPECT_TRUE(first->visible);
}

}  // namespace
}  // namespace zumi
