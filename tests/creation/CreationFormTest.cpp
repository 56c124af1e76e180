// Tests of the creation form as data and of its parent chooser's menu.
#include "creation/CreationFormModel.h"
#include "creation/ParentChooser.h"

#include <gtest/gtest.h>

#include "WindowEntries.h"

namespace zumi {
namespace {

// Compares the creation form and the chooser's menu as plain values: a test builds the expected
// rows or elements by hand and checks them with ==. The row helpers stack, since choose() starts
// from row() and adds a folder and a tip, and submenus are filled in afterwards. The form tests
// take their expected popup menu from parentChooserMenu() itself, so the menu's content is pinned
// only by the ParentChooser tests.
WindowEntry creationWindow(std::vector<CatalogGroup> groups) {
  return fake::windowEntry({.pid = 10,
                            .target = "file:///w",
                            .creation = Creation{.protocol = 1, .groups = std::move(groups)}});
}

MenuRow row(const std::string& title, MenuAction action) {
  MenuRow made;
  made.title = title;
  made.action = action;
  return made;
}

// The tip is a separate argument because the row that creates in the group itself carries the
// group's folder but an empty tip, while the other rows show their folder as the tip.
MenuRow choose(const std::string& title, const std::string& folder, const std::string& tip) {
  MenuRow made = row(title, MenuAction::selectCreationParent);
  made.representedObject = folder;
  made.toolTip = tip;
  return made;
}

const MenuRow kPlaceholder = row("Выберите каталог…", MenuAction::none);
const MenuRow kBrowse = row("Другая папка на диске…", MenuAction::browseCreationParent);

TEST(ParentChooser, GroupsWithAndWithoutChildren) {
  const std::vector<CatalogGroup> groups = {
      {"/cat/a", "A", {}},
      {"/cat/b", "B", {{"/cat/b/1", "B1", {}}, {"/cat/b/2", "B2", {}}}},
  };
  // A group with children keeps its own folder and action and also gets a submenu. That submenu
  // starts with a second row for the same folder, then a line, then the children in the order of
  // the data.
  MenuRow b = choose("B", "/cat/b", "/cat/b");
  b.submenu = {choose("Создать здесь: B", "/cat/b", ""), MenuRow::line(),
               choose("B1", "/cat/b/1", "/cat/b/1"), choose("B2", "/cat/b/2", "/cat/b/2")};
  const MenuModel expected{
      {kPlaceholder, choose("A", "/cat/a", "/cat/a"), b, MenuRow::line(), kBrowse}};
  EXPECT_EQ(parentChooserMenu(groups), expected);
}

TEST(ParentChooser, NestingFollowsTheData) {
  const std::vector<CatalogGroup> groups = {
      {"/c", "C", {{"/c/d", "D", {{"/c/d/e", "E", {}}}}}},
  };
  // Built from the inside out, because putting a row into a submenu copies it: d has to be
  // complete before it goes into c.
  MenuRow d = choose("D", "/c/d", "/c/d");
  d.submenu = {choose("Создать здесь: D", "/c/d", ""), MenuRow::line(),
               choose("E", "/c/d/e", "/c/d/e")};
  MenuRow c = choose("C", "/c", "/c");
  c.submenu = {choose("Создать здесь: C", "/c", ""), MenuRow::line(), d};
  EXPECT_EQ(groupRows(groups), std::vector<MenuRow>{c});
}

TEST(ParentChooser, NoGroups) {
  // The line stays even with no groups between the fixed rows. The extra parentheses keep the
  // commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(parentChooserMenu({}), (MenuModel{{kPlaceholder, MenuRow::line(), kBrowse}}));
}

FormElement element(FormElementKind kind, FormControl control, Rect frame, std::string text) {
  FormElement made;
  made.kind = kind;
  made.control = control;
  made.frame = frame;
  made.text = std::move(text);
  return made;
}

TEST(CreationForm, EveryElementWithAWindow) {
  const std::vector<CatalogGroup> groups = {{"/cat/a", "A", {}}};
  const CreationForm form = creationForm(creationWindow(groups));
  EXPECT_EQ(form.width, 420);
  EXPECT_EQ(form.height, 246);
  // An assertion, not an expectation, because the lines below index the elements up to 6.
  ASSERT_EQ(form.elements.size(), 7u);

  // Frames are x, y, width, height. The labels keep 18 free on both sides: 18 + 384 = 402, and 420
  // - 18 = 402.
  FormElement title =
      element(FormElementKind::label, FormControl::none, {18, 210, 384, 22}, "Новый проект");
  title.fontSize = 15;
  title.weight = FontWeight::bold;
  EXPECT_EQ(form.elements[0], title);

  EXPECT_EQ(form.elements[1],
            element(FormElementKind::label, FormControl::none, {18, 177, 384, 22}, "Куда"));

  // The popup is 3 wider than the labels on each side, from 15 to 405.
  FormElement chooser =
      element(FormElementKind::popUpButton, FormControl::parentButton, {15, 145, 390, 30}, "");
  chooser.accessibilityLabel = "Каталог для нового проекта";
  chooser.menu = parentChooserMenu(groups);
  EXPECT_EQ(form.elements[2], chooser);

  EXPECT_EQ(form.elements[3],
            element(FormElementKind::label, FormControl::none, {18, 116, 384, 22}, "Название"));

  FormElement name =
      element(FormElementKind::textField, FormControl::nameField, {18, 85, 384, 26}, "");
  name.placeholder = "Название проекта (папки)";
  name.accessibilityLabel = "Название нового проекта";
  EXPECT_EQ(form.elements[4], name);

  // The message ends at 18 + 334 = 352, which leaves 5 before the create button at 357; the button
  // ends at 402, level with the labels.
  FormElement message = element(FormElementKind::wrappingLabel, FormControl::creationMessage,
                                {18, 12, 334, 62}, "Папка откроется в новом окне VS Code.");
  message.fontSize = 11;
  message.color = ColorRole::secondaryLabel;
  EXPECT_EQ(form.elements[5], message);

  FormElement create =
      element(FormElementKind::pushButton, FormControl::createButton, {357, 30, 45, 32}, "");
  create.accessibilityLabel = "Создать проект и открыть новое окно";
  create.toolTip = "Создать проект и открыть новое окно (Enter)";
  create.image = "plus.rectangle.on.folder";
  create.imageDescription = "Создать проект и открыть новое окно";
  create.bezelStyle = 1;
  create.enabled = true;
  EXPECT_EQ(form.elements[6], create);
}

TEST(CreationForm, WithoutAWindowTheHintShowsAndCreateIsDisabled) {
  const CreationForm form = creationForm(std::nullopt);
  ASSERT_EQ(form.elements.size(), 7u);
  EXPECT_EQ(form.elements[5].text,
            "Нет подключённого окна новой версии. Перезапустите окно VS Code.");
  EXPECT_FALSE(form.elements[6].enabled);
  EXPECT_EQ(form.elements[2].menu, parentChooserMenu({}));
  // Only the message and the create button depend on the window.
  CreationForm withWindow = creationForm(creationWindow({}));
  // Copying over the two differing values lets one comparison of the whole form prove that
  // everything else is equal. The window is made with no groups, so that the chooser's menu
  // matches too.
  withWindow.elements[5].text = form.elements[5].text;
  withWindow.elements[6].enabled = false;
  EXPECT_EQ(withWindow, form);
}

}  // namespace
}  // namespace zumi
