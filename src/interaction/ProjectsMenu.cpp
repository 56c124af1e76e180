// The projects menu rows and the record of a choice in it.
#include "interaction/ProjectsMenu.h"

#include "model/Minimization.h"
#include "model/StatusText.h"

namespace zumi {

namespace {

// Builds the menu as a flat list of rows. Two helpers make disabled rows and command rows, the
// base overload lays the rows out from top to bottom, and the overload with extras adds two more
// by their distance from the end. A project row carries its folder, which menuChoiceClick reads
// back once the row is chosen.
MenuRow disabled(std::string title) {
  MenuRow row;
  row.title = std::move(title);
  row.enabled = false;
  return row;
}

MenuRow command(std::string title, MenuAction action) {
  MenuRow row;
  row.title = std::move(title);
  row.action = action;
  return row;
}

}  // namespace

std::string projectMenuTitle(const Item& item) {
  const StatusText status = state(item.status);
  std::string title = status.glyph;
  if (item.minimized == true) title += " ↘↖";
  title += " ";
  title += item.name;
  title += " — ";
  title += status.text;
  title += minimizationSuffix(item.minimized);
  return title;
}

MenuModel projectsMenu(std::int64_t connectedWindows, const std::vector<Item>& items,
                       bool trusted) {
  MenuModel menu;
  std::vector<MenuRow>& rows = menu.rows;
  rows.push_back(disabled(connectedWindows >= 1
                              ? "Подключено окон VS Code: " + std::to_string(connectedWindows)
                              : "Приложение работает · ожидание VS Code"));
  rows.push_back(command("Новый проект…", MenuAction::showCreation));
  rows.push_back(MenuRow::line());
  // This line keeps the section between the two separators from being empty.
  if (items.empty()) rows.push_back(disabled("Нет открытых проектов каталога"));
  for (const Item& item : items) {
    MenuRow row = command(projectMenuTitle(item), MenuAction::menuClicked);
    // The folder identifies the choice, because the title also holds the status and changes with
    // it.
    row.representedObject = item.folder;
    row.toolTip = item.folder;
    row.checked = item.focused;
    rows.push_back(std::move(row));
  }
  rows.push_back(MenuRow::line());
  rows.push_back(trusted ? disabled("↘↖ Для определения сначала активируйте каждое окно")
                         : command("↘↖ Включить определение свёрнутых окон…",
                                   MenuAction::enableWindowDetection));
  rows.push_back(disabled("Настройки: VS Code → Проекты → ⚙"));
  rows.push_back(command("Завершить Zumistrip", MenuAction::quitApp));
  return menu;
}

// The insertion counts from the end, so the base menu must keep the settings and quit rows as its
// last two. With no projects the base has 8 rows: the new ones go in at index 6, and the settings
// and quit rows move to 8 and 9.
MenuModel projectsMenu(std::int64_t connectedWindows, const std::vector<Item>& items, bool trusted,
                       const MenuExtras& extras) {
  MenuModel menu = projectsMenu(connectedWindows, items, trusted);
  MenuRow jump = command(kNextWaitingTitle, MenuAction::nextWaiting);
  jump.shortcut = extras.jumpShortcut;
  MenuRow notices = command(kNotificationsTitle, MenuAction::toggleNotifications);
  notices.checkable = true;
  notices.checked = extras.notificationsEnabled;
  // Before the settings line and the quit command, which close every menu.
  menu.rows.insert(menu.rows.end() - 2, {std::move(jump), std::move(notices)});
  return menu;
}

nlohmann::json menuChoiceClick(double timeMs, const MenuRow& row) {
  return {{"time", timeMs}, {"source", "menu"}, {"folder", row.representedObject.value_or("")}};
}

}  // namespace zumi
