// Window registry files for tests: JSON records as the catalog extension writes them.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace zumi::fake {

struct ProjectSpec {
  std::string folder;
  std::string name;
};

// A window record with a protocol-1 desktop; adjust the JSON for anything unusual.
nlohmann::json windowRecord(const std::string& id, int pid, double time,
                            const std::vector<ProjectSpec>& projects, bool focused = false,
                            bool menuBar = true, double agentTime = -1);

nlohmann::json agentRecord(const std::string& status, const std::string& folder = "");

}  // namespace zumi::fake
