// Building the project items from the live window records: one item per folder, statuses aged
// and ranked, windows that show the same folder merged.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "model/Item.h"
#include "protocol/Records.h"
#include "text/Canonical.h"

namespace zumi {

// An agent status older than this (or dated in the future) is "unknown".
inline constexpr double kAgentFreshnessMs = 10000;

// The status a window gives one of its projects at nowMs: "" without an agent; the agent's
// status when the agent's folder is absent, empty or this project's, else "none"; a non-empty
// status of a stale agent becomes "unknown", and so does any word outside the rank table.
std::string projectStatus(const WindowEntry& window, const Project& project, double nowMs);

// The item of stored merged with a later candidate for the same folder: name and target from the
// candidate when its window is focused, the higher-ranked status (ties keep stored's), focused if
// either is, minimised only if both are (false if either is false, otherwise absent).
Item mergedItem(const Item& stored, const Item& candidate);

// The items of the desktop windows (protocol 1), one per folder, in code-point order of the
// folders; the tick shows them in item order (sortedItems). Windows are taken by "id" in
// code-point order; projects whose folder does not begin with "/" are left out; a folder shown by
// several windows (canonically equal texts being one folder) gives one merged item. minimized
// holds what is known per window id.
std::vector<Item> itemsByFolder(const std::vector<WindowEntry>& windows,
                                const std::map<std::string, bool, TextLess>& minimized,
                                double nowMs);

// The items shown while clients are missing in the grace period: same folder, name and target,
// status "unknown", not focused, minimisation unknown; the order stays.
std::vector<Item> graceItems(const std::vector<Item>& items);

}  // namespace zumi
