// Building the records a simulated window writes.
#include "catalog-sim/WindowRecord.h"

namespace catalogsim {

// Builds JSON values from the simulated state without writing them anywhere. windowRecord combines
// one window's own fields with the settings shared by all, and the caller supplies the agent
// status and the time. The group tree from catalogGroups serves twice: it is embedded in each
// record that offers creation, and groupFolders flattens it into the directories to make.
nlohmann::json windowRecord(const SimWindow& window, const std::optional<std::string>& status,
                            const RecordSettings& settings, double now) {
  // Starts as an explicit array, so a window without projects writes [] and not null.
  nlohmann::json projects = nlohmann::json::array();
  for (const SimProject& project : window.projects) {
    projects.push_back({{"folder", project.folder}, {"name", project.name}});
  }
  nlohmann::json desktop = {
      {"protocol", 1},
      {"menuBar", settings.menuBar},
      {"labelLength", settings.labelLength},
      {"focused", window.focused},
      {"agentTime", window.agentTime},
      {"projects", projects},
  };
  // With creation off the key is missing altogether, not present with an empty list.
  if (settings.creation) desktop["creation"] = {{"protocol", 1}, {"groups", settings.groups}};

  nlohmann::json record = {
      {"id", window.id},         {"pid", window.pid},  {"time", now},
      {"target", window.target}, {"desktop", desktop},
  };
  if (status) {
    record["agent"] = {{"status", *status}};
    // The folder sits inside "agent", so without a status it is not written even when set.
    if (!window.agent.folder.empty()) record["agent"]["folder"] = window.agent.folder;
  }
  return record;
}

nlohmann::json catalogGroups(const std::string& root) {
  auto group = [](const std::string& folder, const std::string& name, nlohmann::json children) {
    return nlohmann::json{{"folder", folder}, {"name", name}, {"children", std::move(children)}};
  };
  nlohmann::json children = nlohmann::json::array(
      {group(root + "/Работа", "Работа", nlohmann::json::array()),
       group(root + "/Эксперименты", "Эксперименты", nlohmann::json::array())});
  // The top group's folder is the root itself. For a root of /p, groupFolders gives /p first and
  // then its two subfolders.
  return nlohmann::json::array({group(root, "Проекты", std::move(children))});
}

std::vector<std::string> groupFolders(const nlohmann::json& groups) {
  std::vector<std::string> folders;
  for (const nlohmann::json& group : groups) {
    // Added before its children, so parents precede what lies below them; at() throws when a group
    // lacks "folder" or "children".
    folders.push_back(group.at("folder").get<std::string>());
    // The strings come from the recursive call's temporary result, so they can be moved out
    // instead of copied.
    for (std::string& folder : groupFolders(group.at("children"))) {
      folders.push_back(std::move(folder));
    }
  }
  return folders;
}

nlohmann::json workspaceContent(const SimWindow& window) {
  nlohmann::json folders = nlohmann::json::array();
  for (const SimProject& project : window.projects) folders.push_back({{"path", project.folder}});
  return {{"folders", folders}};
}

}  // namespace catalogsim
