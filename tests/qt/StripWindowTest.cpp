// The strip window: placement, size, title, clicks and Super+drag.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QSettings>
#include <vector>

#include "QtStrip.h"

namespace zumi {
namespace {

// Drives a strip window through the status bar that the program uses. The fixture stores a
// distance from the screen's right edge, creates an item, and keeps both the item's button and the
// Qt window behind it. Tests change the item or button and look at the window, or send mouse
// events to the window and look at what the button's action sees. The position travels through the
// stored settings under a key made from this name, so the settings are cleared around each test.
// The last cases remove the item or replace the action from inside a running action.
const std::string kName = "zumi.catalog.project-strip";

class Strip : public ::testing::Test {
 protected:
  void SetUp() override {
    QSettings("Zumistrip", "zumistrip").clear();
    // Stored before the item is created, so that the strip finds a remembered distance of 60 when
    // it places itself.
    defaults.setDouble(positionKey(kName), 60);
    item = statusBar.create(kName);
    window = stripWindow(*item);
    // A fatal failure here makes the test framework skip the test's body, so no test goes on with
    // a null window; TearDown() still runs.
    ASSERT_NE(window, nullptr);
    stripButton = item->button();
  }
  void TearDown() override {
    // The item goes first and the flush then destroys widgets that were waiting for deferred
    // deletion. The test that removes the item itself also comes through here, with an item
    // already moved from.
    statusBar.remove(std::move(item));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QSettings("Zumistrip", "zumistrip").clear();
  }

  static QRect screen() { return QGuiApplication::primaryScreen()->geometry(); }

  // Sends a mouse event at `local` in the window.
  void mouse(QEvent::Type type, QPointF local, Qt::MouseButton button,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Qt's buttons() gives the state after the event, so a released button is no longer among
    // those held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, local, window->mapToGlobal(local), button, held, modifiers);
    QApplication::sendEvent(window, &event);
  }

  // The status bar is built over the surfaces and defaults, which have to be declared before it so
  // that they are destroyed after it.
  QtDefaults defaults;
  QtStripSurfaces surfaces;
  SurfaceStatusBar statusBar{surfaces, defaults};
  std::unique_ptr<StatusItem> item;
  QtStripWindow* window = nullptr;
  Button* stripButton = nullptr;  // the item's button, which the window shows
};

// On Linux the strip is dragged with Super held, and the strip's tool tip names that key.
TEST_F(Strip, NamesSuperAsTheDragKey) {
  EXPECT_EQ(statusBar.dragKeyName(), "Super");
  QtStripSurfaces overlay(true);
  EXPECT_EQ(overlay.dragKeyName(), "Super");
}

TEST_F(Strip, ShowsAtTheTopRightAtTheRememberedDistance) {
  item->setLength(112);
  EXPECT_TRUE(item->isVisible());
  EXPECT_TRUE(window->isVisible());
  // QRect::right() is the last column inside the rectangle, so 1 is added to get the edge. On a
  // screen 800 wide that starts at 0, the strip's left is 799 + 1 - 60 - 112 = 628.
  EXPECT_EQ(window->geometry(), QRect(screen().right() + 1 - 60 - 112, screen().top(), 112, 24));
  const std::optional<StripWindow> shown = stripButton->window();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->visible);
  EXPECT_EQ(shown->frame.width, 112);
  EXPECT_EQ(shown->screenWidth, screen().width());
  EXPECT_EQ(shown->screenName, QGuiApplication::primaryScreen()->name().toStdString());
  EXPECT_EQ(statusBar.mainScreenWidth(), screen().width());
}

// These flags and attributes work together: the window stays on top without a frame, is announced
// as a dock on X11, and neither showing nor clicking it takes the focus from the window the user
// works in.
TEST_F(Strip, IsADockThatNeverTakesTheFocus) {
  const Qt::WindowFlags flags = window->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_TRUE(window->testAttribute(Qt::WA_X11NetWmWindowTypeDock));
  EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_EQ(window->focusPolicy(), Qt::NoFocus);
  // Its tool tip shows although it is never the active window.
  EXPECT_TRUE(window->testAttribute(Qt::WA_AlwaysShowToolTips));
}

// The strip grows to the left: going from 100 to 240 moves its left edge by 140, while the
// distance from the screen's right edge stays the same.
TEST_F(Strip, TheLengthSetsTheWidthAndKeepsTheRightEdge) {
  item->setLength(100);
  const int right = window->geometry().right();
  item->setLength(240);
  EXPECT_EQ(window->width(), 240);
  EXPECT_EQ(window->geometry().right(), right);
  const Rect bounds = stripButton->bounds();
  EXPECT_EQ(bounds.width, 240);
  // The title is centred within 6-point margins.
  EXPECT_EQ(stripButton->titleRect(), (Rect{6, 0, 228, bounds.height}));
}

// The same window pointer is used before and after, so hiding must not destroy or replace the
// window.
TEST_F(Strip, HidingKeepsTheWindowForLater) {
  item->setLength(80);
  item->setVisible(false);
  EXPECT_FALSE(item->isVisible());
  EXPECT_FALSE(window->isVisible());
  item->setVisible(true);
  EXPECT_TRUE(window->isVisible());
}

// Texts are handed on unchanged, with trailing newlines and spaces kept, and the title read back
// equals the one that was set.
TEST_F(Strip, KeepsTheTitleTooltipAndAccessibleName) {
  const Title title{{TextRun{"＋", 15, FontWeight::medium, ColorRole::label}}};
  stripButton->setTitle(title);
  EXPECT_EQ(stripButton->title(), title);
  stripButton->setToolTip("＋ — Новый проект\n\n");
  stripButton->setAccessibilityLabel("Новый проект; ");
  EXPECT_EQ(window->toolTip(), "＋ — Новый проект\n\n");
  EXPECT_EQ(window->accessibleName(), "Новый проект; ");
}

// Records the regions painted in a widget.
class PaintLog : public QObject {
 public:
  // Returning false lets the paint event go on to the widget, so watching does not change what is
  // drawn.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      regions.push_back(static_cast<QPaintEvent*>(event)->region());
    return false;
  }
  std::vector<QRegion> regions;
};

TEST_F(Strip, ASpinnerStepPaintsTheChangedIconsAtOnceAndNothingElse) {
  const auto label = [](const std::string& text) {
    return TextRun{text, 13, FontWeight::regular, ColorRole::label};
  };
  const Title before{{label("alpha"), IconRun{"running", false, 0}, label("beta"),
                      IconRun{"running", false, 0}, label("gamma")}};
  // Only the last field of the two icon runs differs, 0 against 3. The texts stay the same, so a
  // layout prepared from the earlier title also gives the icons' places in the later one.
  Title after = before;
  after.runs[1] = IconRun{"running", false, 3};
  after.runs[3] = IconRun{"running", false, 3};
  window->setLength(240);
  stripButton->setTitle(before);
  window->show();
  // Lets the first full paint happen before the log is installed; otherwise it could be recorded
  // along with the step.
  QCoreApplication::processEvents();
  ASSERT_TRUE(window->isVisible());

  PaintLog log;
  window->installEventFilter(&log);
  stripButton->setTitle(after);  // no pass through the loop before looking
  window->removeEventFilter(&log);

  // Exactly one paint event is expected, already delivered when setTitle() returns, with both
  // icons in its region.
  ASSERT_EQ(log.regions.size(), 1U);
  const QRegion painted = log.regions.front();
  // The same 6-point margins as the button's title rectangle: 240 - 12 = 228 wide.
  const QRectF titleRect(6, 0, window->width() - 12, window->height());
  const PreparedTitle prepared = prepareTitle(before);
  QRegion icons;
  // Icon areas are fractional, and toAlignedRect() rounds each outwards to the whole pixels that
  // cover it.
  for (const std::size_t run : {1U, 3U})
    icons += iconArea(prepared.layout, titleRect, run).toAlignedRect();
  EXPECT_EQ(painted, icons);
  // For a rectangle, QRegion::contains() is true on any overlap, so this says that no pixel of the
  // left margin was repainted.
  EXPECT_FALSE(painted.contains(QRect(0, 0, 4, window->height())));
}

// Six events give three clicks. The action runs on release and not on press, for the left and
// right buttons only, and the third click shows that a release counts even without a press before
// it. Meta held during the event turns into the command flag.
TEST_F(Strip, TheCurrentEventExistsOnlyWhileTheActionRuns) {
  item->setLength(200);
  std::vector<ClickEvent> seen;
  stripButton->setAction([&] {
    const std::optional<ClickEvent> event = stripButton->currentEvent();
    ASSERT_TRUE(event);
    seen.push_back(*event);
  });
  EXPECT_EQ(stripButton->currentEvent(), std::nullopt);

  mouse(QEvent::MouseButtonPress, {40, 10}, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, {40, 10}, Qt::LeftButton);
  mouse(QEvent::MouseButtonPress, {70, 12}, Qt::RightButton);
  mouse(QEvent::MouseButtonRelease, {70, 12}, Qt::RightButton);
  mouse(QEvent::MouseButtonRelease, {90, 5}, Qt::RightButton, Qt::MetaModifier);
  mouse(QEvent::MouseButtonRelease, {90, 5}, Qt::MiddleButton);  // not a click of the strip

  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].type, kLeftMouseUp);
  EXPECT_FALSE(seen[0].command);
  EXPECT_EQ(seen[0].locationInButton, (Point{40, 10}));
  EXPECT_EQ(seen[1].type, kRightMouseUp);
  EXPECT_EQ(seen[1].locationInButton, (Point{70, 12}));
  EXPECT_TRUE(seen[2].command);
  EXPECT_EQ(stripButton->currentEvent(), std::nullopt);
}

TEST_F(Strip, ConvertsScreenPointsIntoTheButton) {
  item->setLength(200);
  const QPoint origin = window->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(stripButton->screenToButton(Point{origin.x() + 15.0, origin.y() + 7.0}),
            (Point{15, 7}));
}

// Dragging 30 to the left adds 30 to the distance from the right edge, so the stored value goes
// from 60 to 90. It is read back through a fresh QtDefaults, which shows that it reached the store
// and not just the object in use.
TEST_F(Strip, SuperDragMovesTheStripAlongTheTopAndRemembersWhere) {
  item->setLength(100);
  const QRect before = window->geometry();
  mouse(QEvent::MouseButtonPress, {50, 10}, Qt::LeftButton, Qt::MetaModifier);
  // Each move is given relative to where the drag began.
  const QPoint start = window->mapToGlobal(QPoint(50, 10));
  QMouseEvent move(QEvent::MouseMove, QPointF(20, 10), QPointF(start.x() - 30, start.y()),
                   Qt::NoButton, Qt::LeftButton, Qt::MetaModifier);
  QApplication::sendEvent(window, &move);
  EXPECT_EQ(window->geometry(), before.translated(-30, 0));

  bool clicked = false;
  // The event is read inside the action because currentEvent() is empty again once the action has
  // returned.
  stripButton->setAction([&] { clicked = stripButton->currentEvent()->command; });
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(20, 10),
                      QPointF(start.x() - 30, start.y()), Qt::LeftButton, Qt::NoButton,
                      Qt::MetaModifier);
  QApplication::sendEvent(window, &release);
  EXPECT_TRUE(clicked);  // the controller sees a Command click and leaves it alone
  EXPECT_EQ(QtDefaults().doubleValue(positionKey(kName)), 90.0);

  // A new strip (after a rebuild) comes back where the user put it.
  auto again = statusBar.create(kName);
  again->setLength(100);
  EXPECT_EQ(stripWindow(*again)->geometry(), window->geometry());
  statusBar.remove(std::move(again));
}

// The release carries no modifier, so the command flag can only come from the press that began the
// drag. That memory has to be dropped with the release, or the plain click that follows would be
// reported as a command click too.
TEST_F(Strip, ASuperDragEndsAsACommandClickEvenWhenSuperIsLetGoFirst) {
  item->setLength(100);
  std::optional<ClickEvent> seen;
  stripButton->setAction([&] { seen = stripButton->currentEvent(); });
  mouse(QEvent::MouseButtonPress, {50, 10}, Qt::LeftButton, Qt::MetaModifier);
  mouse(QEvent::MouseButtonRelease, {50, 10}, Qt::LeftButton);
  ASSERT_TRUE(seen);
  EXPECT_TRUE(seen->command);
  // The next plain click is a plain click again.
  mouse(QEvent::MouseButtonPress, {50, 10}, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, {50, 10}, Qt::LeftButton);
  EXPECT_FALSE(seen->command);
}

// Without Super neither the window nor the stored distance changes; 60 is the value from SetUp().
TEST_F(Strip, APlainDragDoesNotMoveTheStrip) {
  item->setLength(100);
  const QRect before = window->geometry();
  mouse(QEvent::MouseButtonPress, {50, 10}, Qt::LeftButton);
  mouse(QEvent::MouseMove, {10, 10}, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, {10, 10}, Qt::LeftButton);
  EXPECT_EQ(window->geometry(), before);
  EXPECT_EQ(QtDefaults().doubleValue(positionKey(kName)), 60.0);
}

// The item is removed while the window's own release handler is still on the stack. Destroying the
// window there would leave the handler running in a dead object, so it may only be hidden until
// the click is over, even when deferred deletions are flushed in between. The flush after the
// click must then destroy it.
TEST_F(Strip, RemovedDuringItsOwnClickTheWindowLivesUntilTheClickIsHandled) {
  item->setLength(100);
  QPointer<QtStripWindow> watched = window;
  bool aliveAfterRemoval = false;
  stripButton->setAction([&] {
    statusBar.remove(std::move(item));
    // A menu or dialog would run the event loop here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    aliveAfterRemoval = !watched.isNull() && !watched->isVisible();
  });
  mouse(QEvent::MouseButtonRelease, {10, 10}, Qt::LeftButton);
  EXPECT_TRUE(aliveAfterRemoval);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watched.isNull());
}

// Replacing the action can destroy the stored function and the references it captured. The running
// call therefore needs a copy that stays alive until it returns, or the increment after the
// replacement would use captures that are gone.
TEST_F(Strip, AnActionReplacedWhileRunningFinishesItsWork) {
  item->setLength(100);
  int steps = 0;
  stripButton->setAction([&] {
    stripButton->setAction([] {});  // a render inside a nested loop sets the action again
    ++steps;
  });
  mouse(QEvent::MouseButtonRelease, {10, 10}, Qt::LeftButton);
  EXPECT_EQ(steps, 1);
}

}  // namespace
}  // namespace zumi
