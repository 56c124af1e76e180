// The order in which project items are held and shown: by name as a file browser orders names,
// then by folder.
#pragma once

#include <cstddef>
#include <vector>

#include "model/Item.h"
#include "protocol/LastAnswer.h"

namespace zumi {

// Whether a comes before b: the localized standard comparison of the names decides; names it
// reports equal are ordered by folder in code-point order (equal folders: neither first).
bool itemBefore(const Item& a, const Item& b);

// Stable sort by itemBefore.
void sortItems(std::vector<Item>& items);

// The positions of the last sort's items in sorted order, kept for the same items in the same
// order: sorting them again only replays it, without comparing names.
using ItemOrderMemo = LastAnswer<std::vector<std::size_t>, std::vector<Item>>;

// Stable sort by itemBefore, remembered in memo.
void sortItems(std::vector<Item>& items, ItemOrderMemo& memo);

}  // namespace zumi
