// The menu of the creation form's parent chooser: the placeholder, the catalog groups, the disk.
#pragma once

#include <vector>

#include "platform/MenuModel.h"
#include "protocol/Records.h"

namespace zumi {

// One row per group, in order: titled with its name, choosing its folder (represented object
// and tool tip). A group with children gets a submenu: "Создать здесь: " + name, a separator,
// then its children's rows, recursively.
std::vector<MenuRow> groupRows(const std::vector<CatalogGroup>& groups);

// The chooser's whole menu: "Выберите каталог…" (no action), the group rows, a separator and
// "Другая папка на диске…".
MenuModel parentChooserMenu(const std::vector<CatalogGroup>& groups);

}  // namespace zumi
