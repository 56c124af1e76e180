// The projects menu as rows, and the record of a project chosen in it.
#include "interaction/ProjectsMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/TestItems.h"

namespace zumi {
namespace {

using testing_records::item;

// Sets just title, enabled state and action; the other fields keep what a new MenuRow starts with,
// so expected rows built here carry no folder, tooltip or check mark.
MenuRow row(std::string title, bool enabled, MenuAction action) {
  MenuRow result;
  result.title = std::move(title);
  result.enabled = enabled;
  result.action = action;
  return result;
}

// The folder goes in twice: as representedObject, which menuChoiceClick reads back when the row is
// chosen, and as the tooltip.
MenuRow project(std::string title, const std::string& folder, bool checked) {
  MenuRow result = row(std::move(title), true, MenuAction::menuClicked);
  result.representedObject = folder;
  result.toolTip = folder;
  result.checked = checked;
  return result;
}

// With the last argument false, the menu offers an enabled row that turns window detection on;
// with true, the next test gets a disabled hint in that place.
TEST(ProjectsMenu, WithoutWindowsOrItems) {
  const MenuModel menu = projectsMenu(0, {}, false);
  const std::vector<MenuRow> expected = {
      row("Приложение работает · ожидание VS Code", false, MenuAction::none),
      row("Новый проект…", true, MenuAction::showCreation),
      MenuRow::line(),
      row("Нет открытых проектов каталога", false, MenuAction::none),
      MenuRow::line(),
      row("↘↖ Включить определение свёрнутых окон…", true, MenuAction::enableWindowDetection),
      row("Настройки: VS Code → Проекты → ⚙", false, MenuAction::none),
      row("Завершить Zumistrip", true, MenuAction::quitApp),
  };
  EXPECT_EQ(menu.rows, expected);
}

// The status picks the sign and the text: "running" gives ↻, "waiting" gives ◷, and an empty
// status gives a dot and "Агент не установлен". The last value has three outcomes: true adds ↘↖
// and a note, nullopt adds a note that the state is unknown, false adds nothing. The value before
// it becomes the check mark.
TEST(ProjectsMenu, ProjectRowsShowStateMinimisationAndFocus) {
  const std::vector<Item> items = {
      item("/p/alpha", "Alpha", "running", true, true),
      item("/p/beta", "Beta", "waiting", false, std::nullopt),
      item("/p/gamma", "Gamma", "", true, false),
  };
  const MenuModel menu = projectsMenu(3, items, true);
  const std::vector<MenuRow> expected = {
      row("Подключено окон VS Code: 3", false, MenuAction::none),
      row("Новый проект…", true, MenuAction::showCreation),
      MenuRow::line(),
      project("↻ ↘↖ Alpha — Агент работает · Окно свёрнуто", "/p/alpha", true),
      project("◷ Beta — Агент ждёт ответа · Свёрнутость не определена", "/p/beta", false),
      project("· Gamma — Агент не установлен", "/p/gamma", true),
      MenuRow::line(),
      row("↘↖ Для определения сначала активируйте каждое окно", false, MenuAction::none),
      row("Настройки: VS Code → Проекты → ⚙", false, MenuAction::none),
      row("Завершить Zumistrip", true, MenuAction::quitApp),
  };
  EXPECT_EQ(menu.rows, expected);
}

// The item list is empty here, so the number must come from the first argument and not from the
// rows. A negative count gets the same header as zero.
TEST(ProjectsMenu, HeaderCountsInDecimal) {
  EXPECT_EQ(projectsMenu(1, {}, false).rows.front().title, "Подключено окон VS Code: 1");
  EXPECT_EQ(projectsMenu(12, {}, false).rows.front().title, "Подключено окон VS Code: 12");
  EXPECT_EQ(projectsMenu(-1, {}, false).rows.front().title,
            "Приложение работает · ожидание VS Code");
}

TEST(ProjectsMenu, ChoiceRecordsTheRepresentedFolder) {
  MenuRow chosen = project("title", "/p/alpha", false);
  EXPECT_EQ(menuChoiceClick(1234.5, chosen),
            nlohmann::json({{"time", 1234.5}, {"source", "menu"}, {"folder", "/p/alpha"}}));
  // A row without a folder still yields the folder key, as an empty string rather than null or a
  // missing key.
  chosen.representedObject.reset();
  EXPECT_EQ(menuChoiceClick(1234.5, chosen),
            nlohmann::json({{"time", 1234.5}, {"source", "menu"}, {"folder", ""}}));
}

}  // namespace
}  // namespace zumi
