// Which window records report that their VS Code window has the focus.
#pragma once

#include <vector>

#include "protocol/Records.h"

namespace zumi {

// A record is focused when it has a desktop record whose "focused" is true.
bool isFocused(const WindowEntry& window);

// The focused records, in their order.
std::vector<WindowEntry> focusedRecords(const std::vector<WindowEntry>& windows);

}  // namespace zumi
