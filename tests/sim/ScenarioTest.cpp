// Tests of scenario files.
#include "catalog-sim/Scenario.h"

#include <gtest/gtest.h>

namespace catalogsim {
namespace {

using EventKind = ScenarioEvent::Kind;

// Feeds scenario texts to parseScenario and checks the events or the error that come back. One
// long scenario holds the accepted kinds and is verified by position after sorting; a table of
// faulty texts verifies that each is refused with a message naming the cause. The texts are given
// directly as strings, so no file or running simulator is involved.
TEST(ScenarioTest, ReadsEveryKindInTimeOrder) {
  // The events are deliberately out of order, with "quit" at 9 first. Several share a time, and
  // those must keep the order of the text: the two agent events at 2 stay win-1, then win-2.
  Checked<std::vector<ScenarioEvent>> parsed = parseScenario(R"({"events": [
    {"at": 9, "do": "quit"},
    {"at": 2, "do": "agent", "window": "win-1", "status": "waiting", "folder": "/p/a"},
    {"at": 2, "do": "agent", "window": "win-2", "status": null},
    {"at": 0.5, "do": "focus", "window": "win-2"},
    {"at": 1, "do": "focus", "window": null},
    {"at": 3, "do": "add-window", "projects": ["Лира", "Nova"], "focused": true,
     "target": "untitled:Untitled-1"},
    {"at": 3, "do": "add-window", "window": "extra", "projects": []},
    {"at": 4, "do": "remove-window", "window": "win-1"},
    {"at": 4, "do": "crash-window", "window": "win-2"},
    {"at": 5, "do": "stale", "window": "win-3"},
    {"at": 6, "do": "refresh", "window": "win-3"},
    {"at": 6, "do": "freeze-agent", "window": "win-3"},
    {"at": 7, "do": "add-project", "window": "win-3", "name": "Nova"},
    {"at": 7, "do": "remove-project", "window": "win-3", "name": "Nova"},
    {"at": 8, "do": "control", "enabled": false},
    {"at": 8, "do": "control", "enabled": true, "labelLength": 6}
  ]})");
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  const std::vector<ScenarioEvent>& e = parsed.value();
  // The checks below index up to e[14], so a wrong size must end the test here.
  ASSERT_EQ(e.size(), 16u);
  std::vector<EventKind> kinds;
  for (const ScenarioEvent& event : e) kinds.push_back(event.kind);
  EXPECT_EQ(kinds, (std::vector<EventKind>{
                       EventKind::Focus, EventKind::Focus, EventKind::Agent, EventKind::Agent,
                       EventKind::AddWindow, EventKind::AddWindow, EventKind::RemoveWindow,
                       EventKind::CrashWindow, EventKind::Stale, EventKind::Refresh,
                       EventKind::FreezeAgent, EventKind::AddProject, EventKind::RemoveProject,
                       EventKind::Control, EventKind::Control, EventKind::Quit}));
  // The event at 0.5 moves to the front, ahead of the one at 1, although both come after later
  // events in the text.
  EXPECT_EQ(e[0].focusTarget, "win-2");
  // A null window is a valid focus target and means that no window is focused; it differs from a
  // missing key.
  EXPECT_EQ(e[1].focusTarget, std::nullopt);
  EXPECT_EQ(e[2].status, "waiting");
  EXPECT_EQ(e[2].agentFolder, "/p/a");
  // A null status is likewise accepted, while the "agent_without_status" row shows that leaving
  // the key out is an error.
  EXPECT_EQ(e[3].status, std::nullopt);
  EXPECT_EQ(e[4].projects, (std::vector<std::string>{"Лира", "Nova"}));
  EXPECT_TRUE(e[4].focused);
  // An add-window event may omit its id. It stays empty here, and openWindow turns an empty id
  // into a numbered one such as win-1.
  EXPECT_EQ(e[4].window, "");
  EXPECT_EQ(e[4].target, "untitled:Untitled-1");
  EXPECT_EQ(e[5].window, "extra");
  // Absent "focused" means false, so a window added by a scenario takes the focus only on request.
  EXPECT_FALSE(e[5].focused);
  EXPECT_EQ(e[11].name, "Nova");
  EXPECT_FALSE(e[13].enabled);
  // Absent and given label lengths must stay distinguishable, hence an optional and not a default
  // number.
  EXPECT_EQ(e[13].labelLength, std::nullopt);
  EXPECT_TRUE(e[14].enabled);
  EXPECT_EQ(e[14].labelLength, 6);
}

struct BadScenario {
  const char* name;
  std::string text;
  // Part of the expected message, often the quoted key at fault.
  std::string fragment;
};

class BadScenarioTest : public testing::TestWithParam<BadScenario> {};

TEST_P(BadScenarioTest, IsRefusedWithTheReason) {
  Checked<std::vector<ScenarioEvent>> parsed = parseScenario(GetParam().text);
  ASSERT_FALSE(parsed.ok());
  EXPECT_NE(parsed.error().find(GetParam().fragment), std::string::npos) << parsed.error();
}

// Events are counted from 1 in messages, so in "unknown_kind" the valid quit is event 1 and the
// faulty one event 2. Window ids may neither start with a dot nor contain a slash, since an id
// becomes a file name in the storage directory. Project names are held to similar rules because
// they become folder names: "a/b" and ".." are refused. A label length of 4.5 is refused, not
// rounded.
INSTANTIATE_TEST_SUITE_P(
    Files, BadScenarioTest,
    testing::Values(
        BadScenario{"not_json", "{", "not JSON"},
        BadScenario{"no_events", R"({"steps": []})", "events"},
        BadScenario{"missing_at", R"({"events": [{"do": "quit"}]})", "event 1 needs \"at\""},
        BadScenario{"negative_at", R"({"events": [{"at": -1, "do": "quit"}]})", "\"at\""},
        BadScenario{"unknown_kind",
                    R"({"events": [{"at": 0, "do": "quit"}, {"at": 1, "do": "explode"}]})",
                    "event 2 has an unknown \"do\""},
        BadScenario{"window_missing", R"({"events": [{"at": 0, "do": "stale"}]})", "\"window\""},
        BadScenario{"hidden_window_id", R"({"events": [{"at": 0, "do": "stale", "window": ".x"}]})",
                    "\"window\""},
        BadScenario{
            "window_id_with_slash",
            R"({"events": [{"at": 0, "do": "add-window", "window": "a/b", "projects": []}]})",
            "\"window\""},
        BadScenario{"agent_without_status",
                    R"({"events": [{"at": 0, "do": "agent", "window": "w"}]})", "\"status\""},
        BadScenario{"project_name_with_slash",
                    R"({"events": [{"at": 0, "do": "add-window", "projects": ["a/b"]}]})",
                    "project name"},
        BadScenario{"add_project_dot_dot",
                    R"({"events": [{"at": 0, "do": "add-project", "window": "w", "name": ".."}]})",
                    "\"name\""},
        BadScenario{"control_without_enabled", R"({"events": [{"at": 0, "do": "control"}]})",
                    "\"enabled\""},
        BadScenario{
            "fractional_label_length",
            R"({"events": [{"at": 0, "do": "control", "enabled": true, "labelLength": 4.5}]})",
            "\"labelLength\""}),
    [](const testing::TestParamInfo<BadScenario>& tested) {
      return std::string(tested.param.name);
    });

}  // namespace
}  // namespace catalogsim
