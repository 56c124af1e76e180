// The jump to the next waiting agent: which project's window it brings forward.
#include "interaction/NextWaiting.h"

#include <tuple>

#include "model/WindowSets.h"

namespace zumi {

namespace {

// Picks the project to show next and builds the click records. A desktop window takes part when it
// has a track, a ranked live status and at least one project; each gets a key, and one pass keeps
// the smallest key with its first project's folder.
std::optional<int> urgency(const std::string& status) {
  if (status == "waiting") return 0;
  if (status == "stopped") return 1;
  if (status == "completed") return 2;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> nextWaiting(const std::vector<WindowEntry>& windows,
                                       const AgentTracks& tracks) {
  std::optional<std::tuple<bool, int, double, std::string>> best;
  std::optional<std::string> folder;
  for (const WindowEntry& window : windows) {
    if (!isDesktopWindow(window)) continue;
    const auto track = tracks.find(window.id);
    if (track == tracks.end()) continue;
    const std::optional<int> rank = urgency(track->second.live);
    const std::vector<Project> projects = agentProjects(window);
    if (!rank || projects.empty()) continue;
    // Tuples compare from the left and false sorts before true, so focus outweighs rank: an
    // unfocused "completed" (false, 2) beats a focused "waiting" (true, 0). A smaller `since`
    // means a longer wait, and the id settles ties whatever the window order.
    const auto key =
        std::make_tuple(window.desktop->focused, *rank, track->second.since, window.id);
    if (!best || key < *best) {
      best = key;
      folder = projects.front().folder;
    }
  }
  return folder;
}

nlohmann::json jumpClick(double timeMs, const std::optional<std::string>& folder) {
  return {{"time", timeMs}, {"source", "next-waiting"}, {"folder", folder.value_or("")}};
}

nlohmann::json commandClick(double timeMs, const std::string& folder) {
  return {{"time", timeMs}, {"source", "command"}, {"folder", folder}};
}

}  // namespace zumi
