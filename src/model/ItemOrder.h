// The order in which project items are held and shown: by name as a file browser orders names,
// then by folder.
#pragma once

#include <vector>

#include "model/Item.h"

namespace zumi {

// Whether a comes before b: the localized standard comparison of the names decides; names it
// reports equal are ordered by folder in code-point order (equal folders: neither first).
bool itemBefore(const Item& a, const Item& b);

// items in item order: stably sorted by itemBefore.
std::vector<Item> sortedItems(std::vector<Item> items);

}  // namespace zumi
