// Window registry files for tests.
#include "RegistryFiles.h"

namespace zumi::fake {

// A negative agentTime, the default, stands for "the same as time": time 1000 with agentTime -1
// writes 1000, while an explicit 0 is kept as 0.
nlohmann::json windowRecord(const std::string& id, int pid, double time,
                            const std::vector<ProjectSpec>& projects, bool focused, bool menuBar,
                            double agentTime) {
  // Made an array explicitly, so that a window without projects writes [] and not null.
  nlohmann::json list = nlohmann::json::array();
  for (const ProjectSpec& project : projects) {
    list.push_back({{"folder", project.folder}, {"name", project.name}});
  }
  return {
      {"id", id},
      {"pid", pid},
      {"time", time},
      {"target", "file:///work/" + id},
      {"desktop",
       {{"protocol", 1},
        {"menuBar", menuBar},
        {"labelLength", 4},
        {"focused", focused},
        {"agentTime", agentTime < 0 ? time : agentTime},
        {"projects", list}}},
  };
}

nlohmann::json agentRecord(const std::string& status, const std::string& folder) {
  nlohmann::json agent = {{"status", status}};
  // An empty folder leaves the key out of the record altogether.
  if (!folder.empty()) agent["folder"] = folder;
  return agent;
}

}  // namespace zumi::fake
