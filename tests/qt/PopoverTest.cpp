// The creation form played back from its description, its controls and its closing rules.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest/QTest>

#include "QtStrip.h"
#include "backends/qt/QtMenu.h"
#include "backends/qt/QtPopover.h"
#include "backends/qt/QtUi.h"

namespace zumi {
namespace {

// Describes one sample creation form, lets a popover turn it into a window of Qt widgets, and
// checks the two against each other. The fixture makes a strip item and a popover whose callbacks
// record into its members, and finds the widgets by accessible name or shown text. Some tests act
// on the widgets and others on the popover's own controls, often reading the result from the
// opposite side. Later cases show the form under the strip and send presses and keys to see what
// closes it. The window goes away with the popover, so teardown drops the popover first.
FormElement element(FormElementKind kind, Rect frame, std::string text,
                    FormControl control = FormControl::none) {
  FormElement result;
  result.kind = kind;
  result.frame = frame;
  result.text = std::move(text);
  result.control = control;
  return result;
}

// With no folder given, representedObject stays empty, as for the rows that name no directory.
MenuRow folderRow(std::string title, MenuAction action, std::optional<std::string> folder = {}) {
  MenuRow result;
  result.title = std::move(title);
  result.action = action;
  result.representedObject = std::move(folder);
  return result;
}

// Frames count y from the bottom of the form. The tests find widgets by the labels and texts set
// here and menu rows by their position, so a change to either has to be carried into them.
CreationForm sampleForm() {
  FormElement title = element(FormElementKind::label, {18, 210, 384, 22}, "Новый проект");
  title.fontSize = 15;
  title.weight = FontWeight::bold;
  FormElement chooser =
      element(FormElementKind::popUpButton, {15, 145, 390, 30}, "", FormControl::parentButton);
  chooser.accessibilityLabel = "Каталог для нового проекта";
  // The group holds a path of its own and also a submenu, whose first row repeats that path so
  // that the group's own directory can be picked from inside it.
  MenuRow group = folderRow("B & C", MenuAction::selectCreationParent, "/g/b");
  group.submenu = {folderRow("Создать здесь: B & C", MenuAction::selectCreationParent, "/g/b"),
                   MenuRow::line(), folderRow("B1", MenuAction::selectCreationParent, "/g/b/b1")};
  // Row positions matter to the tests: 0 is the placeholder shown at first, 2 the group, 3 a
  // separator, which takes up a position too, and 4 the row for browsing the disk.
  chooser.menu =
      MenuModel{{folderRow("Выберите каталог…", MenuAction::none),
                 folderRow("A", MenuAction::selectCreationParent, "/g/a"), group, MenuRow::line(),
                 folderRow("Другая папка на диске…", MenuAction::browseCreationParent)}};
  FormElement name =
      element(FormElementKind::textField, {18, 85, 384, 26}, "", FormControl::nameField);
  name.placeholder = "Название проекта (папки)";
  name.accessibilityLabel = "Название нового проекта";
  FormElement message =
      element(FormElementKind::wrappingLabel, {18, 12, 334, 62},
              "Папка откроется в новом окне VS Code.", FormControl::creationMessage);
  message.fontSize = 11;
  message.color = ColorRole::secondaryLabel;
  FormElement create =
      element(FormElementKind::pushButton, {357, 30, 45, 32}, "", FormControl::createButton);
  create.image = "plus.rectangle.on.folder";
  create.imageDescription = "Создать проект и открыть новое окно";
  create.toolTip = "Создать проект и открыть новое окно (Enter)";
  create.accessibilityLabel = "Создать проект и открыть новое окно";
  // Starting disabled lets the Return test show that submitting from the name field does not
  // depend on this button.
  create.enabled = false;
  return CreationForm{
      420,
      246,
      {title, element(FormElementKind::label, {18, 177, 384, 22}, "Куда"), chooser,
       element(FormElementKind::label, {18, 116, 384, 22}, "Название"), name, message, create}};
}

class Form : public ::testing::Test {
 protected:
  void SetUp() override {
    item = statusBar.create("zumi.catalog.project-strip");
    item->setLength(200);
    // Both callbacks capture the fixture and write to its members, so the popover must not outlive
    // it.
    popover = std::make_unique<QtPopover>(
        sampleForm(), PopoverActions{[this] { ++submits; },
                                     [this](const MenuRow& row) { chosen.push_back(row); }});
    // A borrowed pointer: it dangles once the popover and its window are gone.
    window = popover->window();
  }
  // The form goes before the item it may be anchored to. Deletions put off with deleteLater()
  // would otherwise wait for an event loop, so they are carried out here and no window is left
  // over for the next test.
  void TearDown() override {
    popover.reset();
    statusBar.remove(std::move(item));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Searches the window's descendants afresh on each call and returns the first widget of type W
  // with that accessible name, or null when there is none.
  template <typename W>
  W* child(const QString& accessibleName) const {
    for (W* w : window->findChildren<W*>()) {
      if (w->accessibleName() == accessibleName) return w;
    }
    return nullptr;
  }
  // Matches the text shown at the moment of the call, so once a label's text is changed it is
  // found under the new text and no longer under the old one.
  QLabel* label(const QString& text) const {
    for (QLabel* l : window->findChildren<QLabel*>()) {
      if (l->text() == text) return l;
    }
    return nullptr;
  }
  QPushButton* chooser() const { return child<QPushButton>("Каталог для нового проекта"); }
  QLineEdit* nameField() const { return child<QLineEdit>("Название нового проекта"); }
  QPushButton* createButton() const {
    return child<QPushButton>("Создать проект и открыть новое окно");
  }
  // The anchor is in the button's coordinates, 22 wide from x 6 and 24 high, so its bottom left
  // corner is (6, 24), the point that the placement test maps to the screen.
  void showUnderStrip() { popover->show(*item->button(), Rect{6, 0, 22, 24}); }
  // Delivers the press synchronously and straight to the target, whichever window is on top, so
  // the popover's reaction can be checked in the next statement.
  void pressOn(QWidget* target) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), target->mapToGlobal(QPointF(2, 2)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
  }

  // The status bar is built over the surfaces and defaults. Members are destroyed in reverse
  // order, so these two have to stay declared ahead of it.
  QtDefaults defaults;
  QtStripSurfaces surfaces;
  SurfaceStatusBar statusBar{surfaces, defaults};
  std::unique_ptr<StatusItem> item;
  std::unique_ptr<QtPopover> popover;
  QWidget* window = nullptr;
  int submits = 0;
  std::vector<MenuRow> chosen;
};

TEST_F(Form, PlacesEveryElementByItsFrameFromTheTop) {
  EXPECT_EQ(window->size(), QSize(420, 246));
  ASSERT_NE(label("Новый проект"), nullptr);
  // The form is 246 high and Qt counts y from the top, so the title's frame at y 210 with height
  // 22 lands at 246 - 210 - 22 = 14. The other expected positions follow in the same way, for
  // example 246 - 145 - 30 = 71 for the chooser.
  EXPECT_EQ(label("Новый проект")->geometry(), QRect(18, 14, 384, 22));
  EXPECT_TRUE(label("Новый проект")->font().bold());
  EXPECT_EQ(label("Новый проект")->font().pixelSize(), 15);
  EXPECT_EQ(label("Куда")->geometry(), QRect(18, 47, 384, 22));
  ASSERT_NE(chooser(), nullptr);
  EXPECT_EQ(chooser()->geometry(), QRect(15, 71, 390, 30));
  ASSERT_NE(nameField(), nullptr);
  EXPECT_EQ(nameField()->geometry(), QRect(18, 135, 384, 26));
  EXPECT_EQ(nameField()->placeholderText(), "Название проекта (папки)");
  QLabel* message = label("Папка откроется в новом окне VS Code.");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->geometry(), QRect(18, 172, 334, 62));
  EXPECT_TRUE(message->wordWrap());
  EXPECT_EQ(message->font().pixelSize(), 11);
  ASSERT_NE(createButton(), nullptr);
  EXPECT_EQ(createButton()->geometry(), QRect(357, 184, 45, 32));
  EXPECT_EQ(createButton()->toolTip(), "Создать проект и открыть новое окно (Enter)");
  EXPECT_FALSE(createButton()->icon().isNull());
  EXPECT_FALSE(createButton()->isEnabled());
}

// Return submits while the create button is still disabled, which gives the first count. A
// disabled button takes no clicks, so it is enabled through the popover before the mouse click
// brings the count to 2.
TEST_F(Form, ReturnInTheNameFieldAndTheCreateButtonSubmit) {
  QTest::keyClick(nameField(), Qt::Key_Return);
  EXPECT_EQ(submits, 1);
  popover->createButton()->setEnabled(true);
  EXPECT_TRUE(createButton()->isEnabled());
  QTest::mouseClick(createButton(), Qt::LeftButton);
  EXPECT_EQ(submits, 2);
}

// A control is changed on one side and read on the other, so state kept apart from the widget
// would fail here.
TEST_F(Form, TheControllersViewsReadAndWriteTheControls) {
  nameField()->insert("Проект & Co");  // as typed
  EXPECT_EQ(popover->nameField()->text(), "Проект & Co");
  popover->creationMessage()->setText("/g/b/b1");
  EXPECT_NE(label("/g/b/b1"), nullptr);
  popover->nameField()->setEnabled(false);
  EXPECT_FALSE(nameField()->isEnabled());
  EXPECT_FALSE(popover->nameField()->isEnabled());
  popover->parentButton()->setToolTip("/g/b/b1");
  EXPECT_EQ(chooser()->toolTip(), "/g/b/b1");
}

// Qt takes a single & in a button or menu text as a mnemonic marker. The widgets therefore hold
// "b1 && more", while the popover's control still reports the plain "b1 & more".
TEST_F(Form, TheChooserShowsItsSelectedEntry) {
  EXPECT_EQ(chooser()->text(), "Выберите каталог…");
  EXPECT_EQ(popover->parentButton()->text(), "Выберите каталог…");
  popover->parentButton()->setItemTitle(0, "b1 & more");
  popover->parentButton()->selectItem(0);
  EXPECT_EQ(popover->parentButton()->text(), "b1 & more");
  EXPECT_EQ(chooser()->text(), "b1 && more");
  ASSERT_NE(chooser()->menu(), nullptr);
  EXPECT_EQ(chooser()->menu()->actions()[0]->text(), "b1 && more");
  // A separator or an index past the end is not an entry to select.
  popover->parentButton()->selectItem(3);
  popover->parentButton()->selectItem(17);
  // Index 3 is the separator and the menu has five rows, so both calls leave row 0 selected.
  EXPECT_EQ(popover->parentButton()->text(), "b1 & more");
}

// trigger() runs the callback synchronously, so the rows are recorded without an event loop. The
// chooser keeps its placeholder because a choice is only reported; showing it takes a separate
// selectItem().
TEST_F(Form, ChoosingARowHandsItOverWithoutSelectingIt) {
  QMenu* menu = chooser()->menu();
  ASSERT_NE(menu, nullptr);
  const QList<QAction*> top = menu->actions();
  // Separators are actions too, hence five entries here and B1 at index 2 of the submenu.
  ASSERT_EQ(top.size(), 5);
  QMenu* group = top[2]->menu();
  ASSERT_NE(group, nullptr);
  group->actions()[2]->trigger();  // B1, inside the group's submenu
  top[4]->trigger();               // "Другая папка на диске…"
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chosen[0].representedObject, "/g/b/b1");
  EXPECT_EQ(chosen[0].action, MenuAction::selectCreationParent);
  EXPECT_EQ(chosen[1].action, MenuAction::browseCreationParent);
  EXPECT_EQ(chooser()->text(), "Выберите каталог…");
}

TEST_F(Form, ShowsUnderTheAnchorWithTheNameFieldFocused) {
  showUnderStrip();
  EXPECT_TRUE(popover->isShown());
  auto* strip = stripWindow(*item);
  const QPoint anchor = strip->mapToGlobal(QPoint(6, 24));
  EXPECT_EQ(window->y(), anchor.y());
  // Only the side is checked: the form is far wider than its anchor and may reach further left,
  // but must not start to the right of it.
  EXPECT_LE(window->x(), anchor.x());
  EXPECT_EQ(window->focusWidget(), nameField());  // focused once the window is active
  popover->close();
  EXPECT_FALSE(popover->isShown());
}

// The presses that must leave the form open come before the one that closes it, since a closed
// form could not show that they were ignored.
TEST_F(Form, TransientClosesOnAClickElsewhereButNotInsideOrOnTheStrip) {
  QWidget elsewhere;
  elsewhere.show();
  showUnderStrip();
  EXPECT_EQ(popover->behavior(), PopoverBehavior::transient);
  pressOn(nameField());
  EXPECT_TRUE(popover->isShown());
  pressOn(stripWindow(*item));
  EXPECT_TRUE(popover->isShown());  // the strip's own click decides (the "＋" toggles the form)
  pressOn(&elsewhere);
  EXPECT_FALSE(popover->isShown());
}

// The submenu is a QMenu widget of its own, so recognising the outer menu alone would not be
// enough, and both are pressed.
TEST_F(Form, APressInTheProjectsMenuLeavesTheFormToTheChosenRow) {
  MenuRow group = folderRow("Группа", MenuAction::none);
  group.submenu = {folderRow("Проект", MenuAction::menuClicked, "/p")};
  QtMenu projects(MenuModel{{folderRow("Новый проект…", MenuAction::showCreation), group}});
  QMenu* submenu = projects.menu().actions().at(1)->menu();
  ASSERT_NE(submenu, nullptr);
  showUnderStrip();
  for (QWidget* menu : {static_cast<QWidget*>(&projects.menu()), static_cast<QWidget*>(submenu)}) {
    pressOn(menu);
    EXPECT_TRUE(popover->isShown()) << "a press in a menu is no click elsewhere";
  }
}

// The mode is switched while the form is open, and the same Escape is first ignored and then
// closes it. The mode therefore has to be consulted when the event arrives, not fixed when the
// form is shown.
TEST_F(Form, ApplicationDefinedStaysOpen) {
  QWidget elsewhere;
  elsewhere.show();
  showUnderStrip();
  popover->setBehavior(PopoverBehavior::applicationDefined);
  pressOn(&elsewhere);
  QTest::keyClick(nameField(), Qt::Key_Escape);
  EXPECT_TRUE(popover->isShown());
  popover->setBehavior(PopoverBehavior::transient);
  QTest::keyClick(nameField(), Qt::Key_Escape);
  EXPECT_FALSE(popover->isShown());
}

TEST_F(Form, DestroyingThePopoverTakesItsWindowAway) {
  showUnderStrip();
  QPointer<QWidget> watched = window;
  popover.reset();
  // The window may be gone already, or hidden and waiting for its deferred deletion. Either passes
  // here, and the flush below must then leave the QPointer null.
  EXPECT_FALSE(watched && watched->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watched.isNull());
}

// Works through the Popover interface with no callbacks and no strip: the four controls must exist
// and carry their described state before the form is ever shown.
TEST(QtUi, MakesAQtPopover) {
  QtUi ui;
  const std::unique_ptr<Popover> popover = ui.makePopover(sampleForm(), PopoverActions{});
  ASSERT_NE(popover->nameField(), nullptr);
  ASSERT_NE(popover->parentButton(), nullptr);
  ASSERT_NE(popover->creationMessage(), nullptr);
  ASSERT_NE(popover->createButton(), nullptr);
  EXPECT_FALSE(popover->createButton()->isEnabled());
  EXPECT_FALSE(popover->isShown());
  EXPECT_EQ(popover->creationMessage()->text(), "Папка откроется в новом окне VS Code.");
}

}  // namespace
}  // namespace zumi
