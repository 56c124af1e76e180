// The JSON a simulated window writes as its registry record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "catalog-sim/SimWorld.h"

namespace catalogsim {

// What every window writes alike.
struct RecordSettings {
  bool menuBar = true;
  std::int64_t labelLength = 4;
  bool creation = true;
  nlohmann::json groups = nlohmann::json::array();  // the catalog groups offered for creation
};

// The record of `window` written at `now` (ms since the epoch) with the agent status
// `status` (absent: no agent record). The window's `agentTime` is written as is.
nlohmann::json windowRecord(const SimWindow& window, const std::optional<std::string>& status,
                            const RecordSettings& settings, double now);

// The catalog's group tree offered for creation: the projects root with two sub-groups.
nlohmann::json catalogGroups(const std::string& root);

// The folders of every group in `groups`, depth first.
std::vector<std::string> groupFolders(const nlohmann::json& groups);

// The content of a workspace file listing the window's project folders.
nlohmann::json workspaceContent(const SimWindow& window);

}  // namespace catalogsim
