// The strip's tool tip and accessibility label, which list every project in full.
#pragma once

#include <string>
#include <vector>

#include "model/Item.h"

namespace zumi {

// "＋ — Новый проект", then for every item its name, " — ", its status sentence, its
// minimisation suffix and on a second line its folder, then the usage hint, which names
// `dragKey` as the key held to drag the strip ("⌘", "Super"); blank lines between.
std::string stripToolTip(const std::vector<Item>& items, const std::string& dragKey);

// "Новый проект; " followed by every item's name, ", ", status sentence and minimisation
// suffix, joined with "; ".
std::string stripAccessibilityLabel(const std::vector<Item>& items);

}  // namespace zumi
