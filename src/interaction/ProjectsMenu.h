// The projects menu as rows, and the "lastClick" record of a project chosen in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/Item.h"
#include "platform/MenuModel.h"

namespace zumi {

// The menu, top to bottom: the connection header, "Новый проект…", the projects (or the line
// saying there are none), the detection row (a hint when `trusted`, otherwise the command that
// asks for access), the disabled settings line and the quit command.
MenuModel projectsMenu(std::int64_t connectedWindows, const std::vector<Item>& items, bool trusted);

// What the program adds to the menu beyond the projects: the jump to the next waiting agent,
// with the key that does the same, and the notices' on/off row.
struct MenuExtras {
  std::string jumpShortcut;  // empty: no key is known to do it
  bool notificationsEnabled = true;
};

inline constexpr const char* kNextWaitingTitle = "Перейти к ждущему агенту";
inline constexpr const char* kNotificationsTitle = "Уведомлять, когда агент ждёт";

// The same menu with the extras, just before the settings line.
MenuModel projectsMenu(std::int64_t connectedWindows, const std::vector<Item>& items, bool trusted,
                       const MenuExtras& extras);

// One project's title: status glyph, " ↘↖" when minimised, the name, " — ", the status text
// and the minimisation suffix.
std::string projectMenuTitle(const Item& item);

// The "lastClick" dictionary of a project chosen in the menu: "time", "source" "menu" and
// "folder" (the row's represented object, or "" when it has none).
nlohmann::json menuChoiceClick(double timeMs, const MenuRow& row);

}  // namespace zumi
