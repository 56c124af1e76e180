// Tests of the registry record a simulated window writes.
#include "catalog-sim/WindowRecord.h"

#include <gtest/gtest.h>

namespace catalogsim {
namespace {

// Checks the JSON that windowRecord, catalogGroups, groupFolders and workspaceContent produce,
// using one fixed window and the root "/r". The tests that need a window get a fresh one from this
// function, so a change made in one test cannot reach another. The expected values are literals in
// the assertions, so a new value here needs the matching change there.
SimWindow window() {
  SimWindow w;
  w.id = "win-2";
  w.pid = 4242;
  w.target = "file:///r/Orion";
  w.projects = {{"/r/Orion", "Orion"}, {"/r/Вега", "Вега"}};
  w.focused = true;
  // Both 1500.25 and the 2000.5 used as record time have exact binary forms, so the tests can
  // compare doubles for equality. They differ, so mixing up the two times would fail.
  w.agentTime = 1500.25;
  return w;
}

TEST(WindowRecordTest, HoldsEveryRequiredKey) {
  RecordSettings settings;
  settings.labelLength = 6;
  settings.groups = catalogGroups("/r");
  const nlohmann::json record = windowRecord(window(), "waiting", settings, 2000.5);
  EXPECT_EQ(record["id"], "win-2");
  EXPECT_EQ(record["pid"], 4242);
  EXPECT_EQ(record["time"].get<double>(), 2000.5);
  EXPECT_EQ(record["target"], "file:///r/Orion");
  // Comparing the whole object also proves that no "folder" key appears when the window's agent
  // folder was not set.
  EXPECT_EQ(record["agent"], (nlohmann::json{{"status", "waiting"}}));
  const nlohmann::json& desktop = record["desktop"];
  EXPECT_EQ(desktop["protocol"], 1);
  // The test leaves menuBar and creation untouched, so this and the creation checks below depend
  // on the defaults of RecordSettings.
  EXPECT_EQ(desktop["menuBar"], true);
  EXPECT_EQ(desktop["labelLength"], 6);
  EXPECT_EQ(desktop["focused"], true);
  EXPECT_EQ(desktop["agentTime"].get<double>(), 1500.25);
  EXPECT_EQ(desktop["projects"],
            nlohmann::json::parse(
                R"([{"folder":"/r/Orion","name":"Orion"},{"folder":"/r/Вега","name":"Вега"}])"));
  EXPECT_EQ(desktop["creation"]["protocol"], 1);
  EXPECT_EQ(desktop["creation"]["groups"], settings.groups);
}

TEST(WindowRecordTest, AgentFolderNoAgentAndNoCreation) {
  SimWindow w = window();
  w.agent.folder = "/r/Orion";
  RecordSettings settings;
  settings.creation = false;
  settings.menuBar = false;
  nlohmann::json record = windowRecord(w, "running", settings, 1);
  EXPECT_EQ(record["agent"], (nlohmann::json{{"status", "running"}, {"folder", "/r/Orion"}}));
  EXPECT_FALSE(record["desktop"].contains("creation"));
  EXPECT_EQ(record["desktop"]["menuBar"], false);
  // The agent folder is still set here; a missing status alone must drop the whole "agent" key.
  record = windowRecord(w, std::nullopt, settings, 1);
  EXPECT_FALSE(record.contains("agent"));
}

TEST(WindowRecordTest, GroupsNestUnderTheRoot) {
  const nlohmann::json groups = catalogGroups("/r");
  // Stops the test on a wrong size, because indexing a const JSON array out of range is undefined.
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]["folder"], "/r");
  EXPECT_EQ(groups[0]["children"].size(), 2u);
  EXPECT_EQ(groupFolders(groups), (std::vector<std::string>{"/r", "/r/Работа", "/r/Эксперименты"}));
  for (const nlohmann::json& child : groups[0]["children"]) {
    EXPECT_TRUE(child["children"].is_array());
    EXPECT_TRUE(child["name"].is_string());
  }
}

TEST(WindowRecordTest, WorkspaceListsTheProjectFolders) {
  EXPECT_EQ(workspaceContent(window()),
            nlohmann::json::parse(R"({"folders":[{"path":"/r/Orion"},{"path":"/r/Вега"}]})"));
}

}  // namespace
}  // namespace catalogsim
