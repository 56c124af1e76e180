// The jump to the next waiting agent: which project's window it brings forward.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/AgentNotices.h"
#include "protocol/Records.h"

namespace zumi {

// The project whose agent needs its user most: "waiting" before "stopped" before "completed"
// (the agent's last live status), the longest in that status first, windows without the focus
// before the focused one; the project is the one the agent speaks for (the first, when it
// speaks for the window's). Absent when no agent needs its user.
std::optional<std::string> nextWaiting(const std::vector<WindowEntry>& windows,
                                       const AgentTracks& tracks);

// The "lastClick" record of a jump: "time", "source" "next-waiting" and "folder" (the chosen
// project, or "" when none waits).
nlohmann::json jumpClick(double timeMs, const std::optional<std::string>& folder);

// The "lastClick" record of a project asked for by another program: "time", "source" "command"
// and "folder".
nlohmann::json commandClick(double timeMs, const std::string& folder);

}  // namespace zumi
