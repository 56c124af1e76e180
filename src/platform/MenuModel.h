// A menu as a plain value: rows with titles, enabled states, actions and submenus.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zumi {

// The controller operation a row runs when chosen, by its name.
enum class MenuAction {
  none,
  showCreation,
  menuClicked,
  enableWindowDetection,
  quitApp,
  selectCreationParent,
  browseCreationParent,
  nextWaiting,
  toggleNotifications,
};

struct MenuRow {
  bool separator = false;
  std::string title;
  bool enabled = true;
  MenuAction action = MenuAction::none;
  std::optional<std::string> representedObject;
  std::string toolTip;
  bool checked = false;
  bool checkable = false;  // shows a check box, ticked when `checked`
  std::string shortcut;    // shown in the menu's shortcut column; empty: none
  std::vector<MenuRow> submenu;

  static MenuRow line() {
    MenuRow row;
    row.separator = true;
    return row;
  }
  friend bool operator==(const MenuRow&, const MenuRow&) = default;
};

struct MenuModel {
  std::vector<MenuRow> rows;
  friend bool operator==(const MenuModel&, const MenuModel&) = default;
};

}  // namespace zumi
