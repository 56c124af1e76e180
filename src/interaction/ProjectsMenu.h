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

// One project's title: status glyph, " ↘↖" when minimised, the name, " — ", the status text
// and the minimisation suffix.
std::string projectMenuTitle(const Item& item);

// The "lastClick" dictionary of a project chosen in the menu: "time", "source" "menu" and
// "folder" (the row's represented object, or "" when it has none).
nlohmann::json menuChoiceClick(double timeMs, const MenuRow& row);

}  // namespace zumi
