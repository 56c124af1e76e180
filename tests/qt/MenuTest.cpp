// Menu models as QMenus, and popping one up under the strip.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>

#include "QtStrip.h"
#include "backends/qt/QtMenu.h"
#include "backends/qt/QtUi.h"

namespace zumi {
namespace {

MenuRow row(std::string title, MenuAction action = MenuAction::none, bool enabled = true) {
  MenuRow result;
  result.title = std::move(title);
  result.action = action;
  result.enabled = enabled;
  return result;
}

MenuModel projectsMenu() {
  MenuRow focused = row("● Tom & Jerry — Работает", MenuAction::menuClicked);
  focused.representedObject = "/work/tom";
  focused.toolTip = "/work/tom";
  focused.checked = true;
  MenuRow other = row("○ be\tta — Нет агента", MenuAction::menuClicked);
  other.representedObject = "/work/beta";
  other.toolTip = "/work/beta";
  return MenuModel{{row("Подключено окон VS Code: 2", MenuAction::none, false),
                    row("Новый проект…", MenuAction::showCreation), MenuRow::line(), focused, other,
                    MenuRow::line(), row("Завершить Zumistrip", MenuAction::quitApp)}};
}

TEST(QtMenu, RowsBecomeActionsWithTheirStates) {
  QtMenu built(projectsMenu());
  const QList<QAction*> actions = built.menu().actions();
  ASSERT_EQ(actions.size(), 7);
  EXPECT_TRUE(built.menu().toolTipsVisible());

  struct Expect {
    bool separator;
    QString text;
    bool enabled;
    bool checked;
    QString toolTip;
  } expected[] = {
      {false, "Подключено окон VS Code: 2", false, false, ""},
      {false, "Новый проект…", true, false, ""},
      {true, "", true, false, ""},
      {false, "● Tom && Jerry — Работает", true, true, "/work/tom"},
      {false, "○ be ta — Нет агента", true, false, "/work/beta"},  // a tab shows as a space
      {true, "", true, false, ""},
      {false, "Завершить Zumistrip", true, false, ""},
  };
  for (int i = 0; i < actions.size(); ++i) {
    const Expect& e = expected[i];
    const QAction& action = *actions[i];
    EXPECT_EQ(action.isSeparator(), e.separator) << i;
    if (e.separator) continue;
    EXPECT_EQ(action.text(), e.text) << i;
    EXPECT_EQ(action.isEnabled(), e.enabled) << i;
    EXPECT_EQ(action.isChecked(), e.checked) << i;
    // Unchecked rows are not checkable, so that no empty box is drawn beside them.
    EXPECT_EQ(action.isCheckable(), e.checked) << i;
    if (!e.toolTip.isEmpty()) {
      EXPECT_EQ(action.toolTip(), e.toolTip) << i;
    }
  }
  // "&" is shown, not taken for a shortcut.
  EXPECT_EQ(actions[3]->iconText(), "● Tom & Jerry — Работает");
}

// The jump's row shows its key in the shortcut column; the setting's row is a check box, empty
// when the setting is off.
TEST(QtMenu, AShortcutColumnAndACheckBoxThatMayBeEmpty) {
  MenuRow jump = row("Перейти к ждущему агенту", MenuAction::nextWaiting);
  jump.shortcut = "Super+Shift+Z";
  MenuRow off = row("Уведомлять, когда агент ждёт", MenuAction::toggleNotifications);
  off.checkable = true;
  MenuRow on = off;
  on.checked = true;
  QtMenu built(MenuModel{{jump, off, on}});
  const QList<QAction*> actions = built.menu().actions();
  ASSERT_EQ(actions.size(), 3);
  EXPECT_EQ(actions[0]->text(), "Перейти к ждущему агенту\tSuper+Shift+Z");
  EXPECT_FALSE(actions[0]->isCheckable());
  EXPECT_TRUE(actions[1]->isCheckable());
  EXPECT_FALSE(actions[1]->isChecked());
  EXPECT_TRUE(actions[2]->isCheckable());
  EXPECT_TRUE(actions[2]->isChecked());
}

TEST(QtMenu, EveryActionLeadsBackToItsRow) {
  QtMenu built(projectsMenu());
  const QList<QAction*> actions = built.menu().actions();
  const MenuRow* project = built.rowFor(actions[3]);
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(project->representedObject, "/work/tom");
  EXPECT_EQ(project->action, MenuAction::menuClicked);
  EXPECT_EQ(built.rowFor(actions[6])->action, MenuAction::quitApp);
  EXPECT_EQ(built.rowFor(nullptr), nullptr);
  QAction stranger;
  EXPECT_EQ(built.rowFor(&stranger), nullptr);
}

TEST(QtMenu, NestedRowsBecomeSubmenus) {
  MenuRow b = row("B", MenuAction::selectCreationParent);
  b.representedObject = "/g/b";
  b.toolTip = "/g/b";
  MenuRow here = row("Создать здесь: B", MenuAction::selectCreationParent);
  here.representedObject = "/g/b";
  MenuRow b1 = row("B1", MenuAction::selectCreationParent);
  b1.representedObject = "/g/b/b1";
  b.submenu = {here, MenuRow::line(), b1};
  QtMenu built(MenuModel{{row("Выберите каталог…"), b, MenuRow::line(),
                          row("Другая папка на диске…", MenuAction::browseCreationParent)}});

  const QList<QAction*> top = built.menu().actions();
  ASSERT_EQ(top.size(), 4);
  QMenu* submenu = top[1]->menu();
  ASSERT_NE(submenu, nullptr);
  EXPECT_EQ(top[1]->text(), "B");
  EXPECT_EQ(top[1]->toolTip(), "/g/b");
  const QList<QAction*> inner = submenu->actions();
  ASSERT_EQ(inner.size(), 3);
  EXPECT_EQ(inner[0]->text(), "Создать здесь: B");
  EXPECT_TRUE(inner[1]->isSeparator());
  EXPECT_EQ(built.rowFor(inner[2])->representedObject, "/g/b/b1");
  EXPECT_EQ(built.rowFor(top[3])->action, MenuAction::browseCreationParent);
}

// Pops the projects menu up under a strip and picks a row with the keyboard once it is open.
class PoppedMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    item = statusBar.create("zumi.catalog.project-strip");
    item->setLength(120);
  }
  void TearDown() override {
    statusBar.remove(std::move(item));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Once the menu is up, presses `keys` in it.
  static void pressWhenOpen(std::vector<Qt::Key> keys, QPoint* openedAt) {
    QTimer::singleShot(0, [keys, openedAt] {
      QWidget* popup = QApplication::activePopupWidget();
      ASSERT_NE(popup, nullptr);
      *openedAt = popup->pos();
      for (Qt::Key key : keys) QTest::keyClick(popup, key);
    });
  }

  QtDefaults defaults;
  QtStripSurfaces surfaces;
  SurfaceStatusBar statusBar{surfaces, defaults};
  std::unique_ptr<StatusItem> item;
  QtUi ui;
};

TEST_F(PoppedMenu, RunsTheChosenRowAfterTheMenuClosedThenReturns) {
  QPoint openedAt;
  // Down skips the disabled header: "Новый проект…", then the focused project.
  pressWhenOpen({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, &openedAt);
  std::vector<MenuRow> chosen;
  bool menuOpenWhenChosen = true;
  ui.popUpMenu(projectsMenu(), *item->button(), [&](const MenuRow& row) {
    chosen.push_back(row);
    menuOpenWhenChosen = QApplication::activePopupWidget() != nullptr;
  });
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0].representedObject, "/work/tom");
  EXPECT_FALSE(menuOpenWhenChosen);
  // Under the strip (pushed left when the screen's edge is near).
  EXPECT_EQ(openedAt.y(), menuPosition(*item->button()).y());
  EXPECT_LE(openedAt.x(), menuPosition(*item->button()).x());
}

TEST_F(PoppedMenu, ClosedWithoutAChoiceRunsNothing) {
  QPoint openedAt;
  pressWhenOpen({Qt::Key_Escape}, &openedAt);
  int calls = 0;
  ui.popUpMenu(projectsMenu(), *item->button(), [&](const MenuRow&) { ++calls; });
  EXPECT_EQ(calls, 0);
}

// A press on the strip while the menu is open closes the menu and is the strip's click, run once
// the menu's loop has ended and the menu's caller has returned. Its release may go elsewhere (to
// a window that took the press, under XWayland); when it comes to the strip, it is not a second
// click.
TEST_F(PoppedMenu, APressOnTheStripClosesTheMenuAndIsTheStripsClick) {
  QtStripWindow* strip = stripWindow(*item);
  ASSERT_NE(strip, nullptr);
  std::vector<ClickEvent> clicks;
  item->button()->setAction([&] { clicks.push_back(*item->button()->currentEvent()); });
  bool openWhilePressed = false;
  QTimer::singleShot(0, [&] {
    openWhilePressed = QApplication::activePopupWidget() != nullptr;
    QTest::mousePress(strip->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
  });
  int chosen = 0;
  ui.popUpMenu(projectsMenu(), *item->button(), [&](const MenuRow&) { ++chosen; });
  EXPECT_TRUE(openWhilePressed);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(chosen, 0);
  EXPECT_TRUE(clicks.empty()) << "not inside the menu's caller";

  QCoreApplication::processEvents();
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].type, kLeftMouseUp);
  EXPECT_EQ(clicks[0].locationInButton, (Point{40, 10}));
  EXPECT_FALSE(clicks[0].command);

  QTest::mouseRelease(strip->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
  QCoreApplication::processEvents();
  EXPECT_EQ(clicks.size(), 1u);

  // The next click on the strip is a click of its own again.
  QTest::mouseClick(strip->windowHandle(), Qt::RightButton, Qt::NoModifier, QPoint(60, 10));
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[1].type, kRightMouseUp);
}

TEST_F(PoppedMenu, APressOutsideTheMenuAndTheStripClosesTheMenuOnly) {
  int clicks = 0;
  item->button()->setAction([&] { ++clicks; });
  QTimer::singleShot(0, [] {
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    // Left of the menu and below the strip: the menu is given every press while it is open.
    QTest::mousePress(popup->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(-40, 300));
  });
  int chosen = 0;
  ui.popUpMenu(projectsMenu(), *item->button(), [&](const MenuRow&) { ++chosen; });
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(chosen, 0);
  EXPECT_EQ(clicks, 0);
}

TEST_F(PoppedMenu, OpensAtTheStripsLowerLeftCorner) {
  auto* strip = stripWindow(*item);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(menuPosition(*item->button()), strip->mapToGlobal(QPoint(0, 24)));
}

}  // namespace
}  // namespace zumi
