// The status item and button the controller speaks of, over a strip surface.
#include "strip/SurfaceStatusBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeDefaults.h"
#include "FakeStripSurface.h"
#include "strip/StatusIcon.h"

namespace zumi {
namespace {

// Drives a status item and its button against a fake surface and checks what crosses between them.
// Downwards go the position, visibility, length, texts and pictures, with a title cut down to its
// changed icons where possible. Upwards come drags, which end in the defaults, and presses, which
// become the button's current event while its action runs. A surface exists only after an item is
// created, so tests call make first.
const std::string kName = "zumi.catalog.project-strip";
// A fixed prefix followed by the item's name; the remembered position is read and written under
// this key.
const std::string kKey = "NSStatusItem Preferred Position zumi.catalog.project-strip";

class SurfaceStrip : public ::testing::Test {
 protected:
  // Refreshes the surface pointer as well, so the checks look at the surface of the newest item.
  std::unique_ptr<StatusItem> make() {
    std::unique_ptr<StatusItem> made = statusBar.create(kName);
    surface = surfaces.last;
    return made;
  }

  fake::FakeDefaults defaults;
  fake::FakeStripSurfaces surfaces;
  // Declared after the two fakes it is built on: members are constructed in order and destroyed in
  // reverse, so the fakes outlast it.
  SurfaceStatusBar statusBar{surfaces, defaults};
  fake::FakeStripSurface* surface = nullptr;
};

TEST_F(SurfaceStrip, ShowsTheStripWhereTheDefaultsRememberIt) {
  struct Case {
    const char* name;
    std::optional<double> remembered;
    std::optional<std::string> other;  // a value of another type under the key
    double expected;
  } cases[] = {
      {"remembered", 90, std::nullopt, 90},
      {"nothing remembered", std::nullopt, std::nullopt, kDefaultStripPosition},
      {"not a number", std::nullopt, "far left", kDefaultStripPosition},
  };
  for (const Case& c : cases) {
    // Assigned in place rather than replaced by another object, because the status bar keeps using
    // this same one.
    defaults = fake::FakeDefaults{};
    if (c.remembered) defaults.setDouble(kKey, *c.remembered);
    // Stored apart from the doubles, so the key exists but yields no number and the default
    // position applies.
    if (c.other) defaults.otherValues[kKey] = *c.other;
    auto item = make();
    EXPECT_EQ(surface->positions, std::vector<double>{c.expected}) << c.name;
    EXPECT_TRUE(surface->visible) << c.name;
    EXPECT_TRUE(item->isVisible()) << c.name;
    item->setVisible(false);
    EXPECT_FALSE(surface->visible) << c.name;
  }
  EXPECT_EQ(statusBar.mainScreenWidth(), 1440.0);
}

TEST_F(SurfaceStrip, ASuperDragIsRememberedUnderTheItemsName) {
  auto item = make();
  // The callback is installed when the item is created; calling an empty one would end the test
  // with an exception.
  ASSERT_TRUE(surface->moved);
  surface->moved(132);
  EXPECT_EQ(defaults.values.at(kKey), 132);
}

TEST_F(SurfaceStrip, SendsEachIconsDrawingAndOnlyWhatChanged) {
  auto item = make();
  Button& button = *item->button();
  const TextRun label{"alpha", 13, FontWeight::regular, ColorRole::label};
  // The icon drawings run parallel to the title's runs, index for index, and a text run gets an
  // empty drawing.
  const Title first{{label, IconRun{"running", false, 0}, IconRun{"waiting", false, 0}}};
  button.setTitle(first);
  ASSERT_EQ(surface->pictures.size(), 1U);
  const StripPicture& shown = surface->pictures[0];
  EXPECT_EQ(shown.title, first);
  EXPECT_EQ(shown.changedIcons, std::nullopt);  // the first picture is painted whole
  ASSERT_EQ(shown.icons.size(), 3U);
  EXPECT_EQ(shown.icons[0], IconDrawing{});
  EXPECT_EQ(shown.icons[1], drawIcon("running", false, 0));
  EXPECT_EQ(shown.icons[2], drawIcon("waiting", false, 0));
  EXPECT_EQ(button.title(), first);

  button.setTitle(first);  // the same title again: nothing to paint
  EXPECT_EQ(surface->pictures.size(), 1U);

  Title step = first;
  step.runs[1] = IconRun{"running", false, 4};
  button.setTitle(step);
  ASSERT_EQ(surface->pictures.size(), 2U);
  // Only run 1 is listed for repainting, yet the icon list stays complete, so the surface can
  // still paint the whole title from it.
  EXPECT_EQ(surface->pictures[1].changedIcons, std::vector<std::size_t>{1});
  EXPECT_EQ(surface->pictures[1].icons[1], drawIcon("running", false, 4));
  EXPECT_EQ(surface->pictures[1].icons[2], drawIcon("waiting", false, 0));  // kept as it was
  EXPECT_EQ(button.title(), step);

  // A new text can change the widths, so no icon list is given and the picture is painted whole.
  Title renamed = step;
  renamed.runs[0] = TextRun{"beta", 13, FontWeight::regular, ColorRole::label};
  button.setTitle(renamed);
  ASSERT_EQ(surface->pictures.size(), 3U);
  EXPECT_EQ(surface->pictures[2].changedIcons, std::nullopt);
}

TEST_F(SurfaceStrip, PassesTextLengthAndGeometryThrough) {
  auto item = make();
  Button& button = *item->button();
  item->setLength(112);
  button.setToolTip("tip");
  button.setAccessibilityLabel("name");
  EXPECT_EQ(surface->length, 112);
  EXPECT_EQ(surface->toolTip, "tip");
  EXPECT_EQ(surface->accessibleName, "name");

  // Not in a window yet: no frame, empty bounds, screen points unchanged.
  EXPECT_EQ(button.window(), std::nullopt);
  EXPECT_EQ(button.bounds(), Rect{});
  EXPECT_EQ(button.screenToButton(Point{5, 6}), (Point{5, 6}));

  surface->shownFrame = StripFrame{Rect{1268, 40, 112, 24}, true, "HDMI-1", 1440};
  surface->title = Rect{6, 0, 100, 24};
  surface->pointer = Point{1300, 50};
  const std::optional<StripWindow> window = button.window();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->frame, (Rect{1268, 40, 112, 24}));
  EXPECT_TRUE(window->visible);
  EXPECT_EQ(window->screenName, "HDMI-1");
  EXPECT_EQ(window->screenWidth, 1440);
  // The bounds keep the size of the frame but start at zero, being in the button's own
  // coordinates.
  EXPECT_EQ(button.bounds(), (Rect{0, 0, 112, 24}));
  EXPECT_EQ(button.titleRect(), (Rect{6, 0, 100, 24}));
  EXPECT_EQ(button.pointerOnScreen(), (Point{1300, 50}));
  // The window's origin is subtracted: 1300 - 1268 = 32 and 50 - 40 = 10.
  EXPECT_EQ(button.screenToButton(Point{1300, 50}), (Point{32, 10}));
}

TEST_F(SurfaceStrip, APressIsTheCurrentEventWhileTheActionRuns) {
  auto item = make();
  Button& button = *item->button();
  std::vector<ClickEvent> seen;
  // The event is copied out because it exists only during the call; after the presses currentEvent
  // is empty again.
  button.setAction([&] { seen.push_back(*button.currentEvent()); });
  surface->press(StripPress{StripButton::left, false, Point{40, 10}});
  surface->press(StripPress{StripButton::right, true, Point{70, 12}});
  ASSERT_EQ(seen.size(), 2U);
  EXPECT_EQ(seen[0].type, kLeftMouseUp);
  EXPECT_FALSE(seen[0].command);
  EXPECT_EQ(seen[0].locationInButton, (Point{40, 10}));
  EXPECT_EQ(seen[1].type, kRightMouseUp);
  EXPECT_TRUE(seen[1].command);
  EXPECT_EQ(seen[1].locationInButton, (Point{70, 12}));
  EXPECT_EQ(button.currentEvent(), std::nullopt);

  // Without an action a press does nothing.
  button.setAction(nullptr);
  surface->press(StripPress{});
  EXPECT_EQ(seen.size(), 2U);
}

TEST_F(SurfaceStrip, AnActionMayReplaceItselfOrRemoveTheItem) {
  auto item = make();
  Button& button = *item->button();
  int steps = 0;
  button.setAction([&] {
    // This replaces the callable that is still running. The line after it uses a captured
    // reference, so the button has to keep the running callable alive until the press returns.
    button.setAction([] {});  // a render inside a nested loop sets the action again
    ++steps;
  });
  surface->press(StripPress{});
  EXPECT_EQ(steps, 1);

  bool removed = false;
  button.setAction([&] {
    // The item goes away in the middle of its own press, and the write to removed still needs the
    // captures. After the press neither button nor surface is touched, as both belonged to that
    // item.
    statusBar.remove(std::move(item));
    removed = true;
  });
  surface->press(StripPress{});
  EXPECT_TRUE(removed);
  EXPECT_EQ(item, nullptr);
}

}  // namespace
}  // namespace zumi
