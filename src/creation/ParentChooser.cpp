// The parent chooser's menu rows, built from the catalog groups.
#include "creation/ParentChooser.h"

namespace zumi {

namespace {

// Turns the catalog tree into menu rows: `groupRows` calls itself for each level of children, and
// `parentChooserMenu` puts a placeholder before the top level and a browsing row after it. A
// group's row carries its folder as the represented object, so the choice does not depend on the
// title.
MenuRow titled(std::string title, MenuAction action) {
  MenuRow row;
  row.title = std::move(title);
  row.action = action;
  return row;
}

MenuRow choosing(std::string title, const std::string& folder, std::string toolTip) {
  MenuRow row = titled(std::move(title), MenuAction::selectCreationParent);
  row.representedObject = folder;
  row.toolTip = std::move(toolTip);
  return row;
}

}  // namespace

std::vector<MenuRow> groupRows(const std::vector<CatalogGroup>& groups) {
  std::vector<MenuRow> rows;
  rows.reserve(groups.size());
  for (const CatalogGroup& group : groups) {
    MenuRow row = choosing(group.name, group.folder, group.folder);
    if (!group.children.empty()) {
      // The first submenu row repeats the group's own folder, so it can be chosen from inside the
      // submenu as well. A group A with one childless child B gets three submenu rows: A's own, a
      // separator and B.
      row.submenu.push_back(choosing("Создать здесь: " + group.name, group.folder, ""));
      row.submenu.push_back(MenuRow::line());
      for (MenuRow& child : groupRows(group.children)) row.submenu.push_back(std::move(child));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

MenuModel parentChooserMenu(const std::vector<CatalogGroup>& groups) {
  MenuModel menu;
  menu.rows.push_back(titled("Выберите каталог…", MenuAction::none));
  for (MenuRow& row : groupRows(groups)) menu.rows.push_back(std::move(row));
  menu.rows.push_back(MenuRow::line());
  menu.rows.push_back(titled("Другая папка на диске…", MenuAction::browseCreationParent));
  return menu;
}

}  // namespace zumi
