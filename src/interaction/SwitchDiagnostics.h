// The "lastSwitch" diagnostics of a window switch, key by key.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "protocol/Records.h"

namespace zumi {

// A fresh record of an attempt: "id", "time", "folder" and "stage" "resolve-window".
nlohmann::json switchStart(const std::string& id, double timeMs, const std::string& folder);

// Adds the chosen record: "windowID", "windowPID", "target" (unchanged) and "stage"
// "validate-target".
void addChosenWindow(nlohmann::json& lastSwitch, const WindowEntry& window);

// Whether `lastSwitch` still describes the attempt `id` (a newer attempt replaces it).
bool isSameAttempt(const nlohmann::json& lastSwitch, std::string_view id);

// The keys of the follow-up check: whether the record `windowID` is still in `windows` and
// focused there, and what is known of VS Code.
nlohmann::json followUpKeys(const std::vector<WindowEntry>& windows, std::string_view windowID,
                            bool editorActive, bool editorHidden, double nowMs);

}  // namespace zumi
