// Items from window records: agent status per project, merging by folder.
#include "model/ItemBuilding.h"

#include <algorithm>

#include "model/WindowSets.h"

namespace zumi {

namespace {

// An age of exactly kAgentFreshnessMs is still fresh. At nowMs 20000, an agentTime of 10000 is
// fresh, while 9999 (too old) and 20001 (age -1) are stale.
bool isStale(double agentTime, double nowMs) {
  const double age = nowMs - agentTime;
  return age > kAgentFreshnessMs || age < 0;
}

// A word outside the table ranks like the empty status, so in a merge it cannot displace a known
// one.
int rankOf(const std::string& status) {
  return statusRank(status).value_or(0);
}

// An empty optional equals neither true nor false, so true with unknown falls through to absent,
// while false with unknown is already false.
std::optional<bool> bothMinimized(const std::optional<bool>& a, const std::optional<bool>& b) {
  if (a == false || b == false) return false;
  if (a == true && b == true) return true;
  return std::nullopt;
}

}  // namespace

std::string projectStatus(const WindowEntry& window, const Project& project, double nowMs) {
  if (!window.agent.has_value()) return "";
  const Agent& agent = *window.agent;
  const bool forThisProject = !agent.folder.has_value() || agent.folder->empty() ||
                              textEqual(*agent.folder, project.folder);
  std::string status = forThisProject ? agent.status : "none";
  // Without a desktop record the time counts as 0, which is stale for any nowMs above
  // kAgentFreshnessMs.
  const double agentTime = window.desktop.has_value() ? window.desktop->agentTime : 0;
  // This also catches the "none" set above: once the agent is stale, the window's other projects
  // turn "unknown" as well. The empty status is exempt and stays empty.
  if (!status.empty() && isStale(agentTime, nowMs)) status = "unknown";
  if (!statusRank(status).has_value()) status = "unknown";
  return status;
}

Item mergedItem(const Item& stored, const Item& candidate) {
  Item result = stored;
  // When several focused windows show the folder, the last one merged gives the name and target.
  if (candidate.focused) {
    result.name = candidate.name;
    result.target = candidate.target;
  }
  if (rankOf(stored.status) < rankOf(candidate.status)) result.status = candidate.status;
  result.focused = stored.focused || candidate.focused;
  result.minimized = bothMinimized(stored.minimized, candidate.minimized);
  return result;
}

std::vector<Item> itemsByFolder(const std::vector<WindowEntry>& windows,
                                const std::map<std::string, bool, TextLess>& minimized,
                                double nowMs) {
  // The pointers refer into the caller's vector, so sorting leaves the records uncopied and the
  // caller's order untouched. The id order decides which window is stored first and so wins ties
  // in mergedItem.
  std::vector<const WindowEntry*> byId;
  byId.reserve(windows.size());
  for (const WindowEntry& window : windows) byId.push_back(&window);
  std::stable_sort(byId.begin(), byId.end(), [](const WindowEntry* a, const WindowEntry* b) {
    return textLess(a->id, b->id);
  });

  std::map<std::string, Item, TextLess> byFolder;
  for (const WindowEntry* window : byId) {
    if (!isDesktopWindow(*window) || window->desktop->projects.empty()) continue;
    const auto windowMinimized = minimized.find(window->id);
    for (const Project& project : window->desktop->projects) {
      if (!project.folder.starts_with('/')) continue;
      Item candidate{
          .folder = project.folder,
          .name = project.name,
          .target = window->target,
          .status = projectStatus(*window, project, nowMs),
          .focused = window->desktop->focused,
          .minimized = windowMinimized == minimized.end()
                           ? std::nullopt
                           : std::optional<bool>(windowMinimized->second),
      };
      const auto stored = byFolder.find(candidate.folder);
      if (stored == byFolder.end()) {
        // The key is copied from candidate.folder before the item is moved from, because a pair
        // builds its first member before its second.
        byFolder.emplace(candidate.folder, std::move(candidate));
      } else {
        // Windows are folded in one at a time. If "idle" (3) is stored and "waiting" (7) then
        // "completed" (4) follow, the item ends as "waiting". The folder keeps the first window's
        // spelling.
        stored->second = mergedItem(stored->second, candidate);
      }
    }
  }

  std::vector<Item> items;
  items.reserve(byFolder.size());
  for (auto& [folder, item] : byFolder) items.push_back(std::move(item));
  return items;
}

std::vector<Item> graceItems(const std::vector<Item>& items) {
  std::vector<Item> result;
  result.reserve(items.size());
  for (const Item& item : items) {
    result.push_back(Item{.folder = item.folder,
                          .name = item.name,
                          .target = item.target,
                          .status = "unknown",
                          .focused = false,
                          .minimized = std::nullopt});
  }
  return result;
}

}  // namespace zumi
