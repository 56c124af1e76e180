// Which VS Code window receives a creation request: the newest one offering creation protocol 1.
#pragma once

#include <optional>
#include <vector>

#include "protocol/Records.h"

namespace zumi {

// The only creation protocol this program speaks.
inline constexpr std::int64_t kCreationProtocol = 1;

// Whether the window's record has a desktop with creation at protocol 1 exactly.
bool offersCreation(const WindowEntry& window);

// The creation window among `windows` (in the reader's order): of those offering creation, the
// one with the greatest time; on equal times the earlier one in the list. Absent when none
// offers creation.
std::optional<WindowEntry> creationWindowFrom(const std::vector<WindowEntry>& windows);

}  // namespace zumi
