// The jump to the next waiting agent: which project it chooses, and the projects menu's rows
// for the jump and the notices' setting.
#include "interaction/NextWaiting.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../model/TestWindows.h"
#include "interaction/ProjectsMenu.h"

namespace zumi {
namespace {

using testing_records::desktopWindow;
using testing_records::kNow;

// A window with one project "/p/<id>" whose agent's last live status is `live` since
// `sinceSec` seconds before now.
struct Agentful {
  // Used as the window id, the project's name and the end of its folder, so "b" is expected as
  // "/p/b".
  const char* id;
  const char* live;
  double sinceSec;
  bool focused = false;
};

struct WaitingCase {
  const char* name;
  std::vector<Agentful> windows;
  std::optional<std::string> chosen;
};

// The rows fix the order of the rules. Focus outweighs status: a window waiting for 60 seconds
// loses to one just completed if the user is in it. Among the rest, waiting comes before stopped
// and stopped before completed, and then the earliest start wins. Running, idle and empty statuses
// are not candidates.
TEST(NextWaiting, LongestWaitingThenStoppedThenCompleted) {
  const WaitingCase cases[] = {
      {"nothing waits", {{"a", "running", 5}, {"b", "idle", 50}, {"c", "", 9}}, std::nullopt},
      {"no windows", {}, std::nullopt},
      {"the one that waits", {{"a", "running", 5}, {"b", "waiting", 1}}, "/p/b"},
      {"the longest waiting first",
       {{"a", "waiting", 4}, {"b", "waiting", 30}, {"c", "waiting", 8}},
       "/p/b"},
      {"waiting before stopped, however long",
       {{"a", "stopped", 300}, {"b", "waiting", 2}},
       "/p/b"},
      {"stopped before completed", {{"a", "completed", 300}, {"b", "stopped", 2}}, "/p/b"},
      {"completed when nothing else", {{"a", "completed", 3}, {"b", "running", 90}}, "/p/a"},
      {"the focused window last: the user is there already",
       {{"a", "waiting", 60, true}, {"b", "completed", 1}},
       "/p/b"},
      {"the focused window when it is the only one", {{"a", "waiting", 60, true}}, "/p/a"},
      {"equal times: by window id", {{"b", "waiting", 5}, {"a", "waiting", 5}}, "/p/a"},
  };
  for (const WaitingCase& c : cases) {
    std::vector<WindowEntry> windows;
    AgentTracks tracks;
    for (const Agentful& w : c.windows) {
      WindowEntry window = desktopWindow(w.id, {{std::string("/p/") + w.id, w.id}});
      window.desktop->focused = w.focused;
      window.agent = Agent{.status = w.live, .folder = std::nullopt};
      windows.push_back(window);
      // Times are in milliseconds, so 30 seconds become kNow - 30000. A longer wait means a
      // smaller `since`.
      tracks[w.id] = AgentTrack{.live = w.live, .since = kNow - w.sinceSec * 1000};
    }
    EXPECT_EQ(nextWaiting(windows, tracks), c.chosen) << c.name;
  }
}

// c has waited 9 seconds and would win by status, but it has no project to open. b has no track,
// so nothing is known of its wait. The merely completed a is left.
TEST(NextWaiting, AWindowWithoutATrackOrProjectsIsNotChosen) {
  WindowEntry known = desktopWindow("a", {{"/p/a", "a"}});
  WindowEntry unknown = desktopWindow("b", {{"/p/b", "b"}});
  WindowEntry empty = desktopWindow("c", {});
  const AgentTracks tracks = {{"a", {.live = "completed", .since = kNow}},
                              {"c", {.live = "waiting", .since = kNow - 9000}}};
  EXPECT_EQ(nextWaiting({known, unknown, empty}, tracks), "/p/a");
}

// The agent's folder is the second project, so taking the window's first project would fail here.
TEST(NextWaiting, TheAgentsOwnProjectOfAWindowWithSeveral) {
  WindowEntry window = desktopWindow("a", {{"/p/x", "x"}, {"/p/y", "y"}});
  window.agent = Agent{.status = "waiting", .folder = "/p/y"};
  const AgentTracks tracks = {{"a", {.live = "waiting", .since = kNow}}};
  EXPECT_EQ(nextWaiting({window}, tracks), "/p/y");
}

TEST(ProjectsMenuExtras, TheJumpWithItsKeyAndTheNoticesRowBeforeTheSettingsLine) {
  // Without the extras neither row is added, which makes this menu the base for comparison.
  const MenuModel plain = projectsMenu(1, {}, true);
  for (const bool enabled : {true, false}) {
    const MenuModel menu = projectsMenu(
        1, {}, true, {.jumpShortcut = "Super+Shift+Z", .notificationsEnabled = enabled});
    ASSERT_EQ(menu.rows.size(), plain.rows.size() + 2);
    // The two rows go in before the last two of the plain menu. If that has n rows, the jump is at
    // n - 2 and the notices at n - 1.
    const MenuRow& jump = menu.rows[menu.rows.size() - 4];
    EXPECT_EQ(jump.title, "Перейти к ждущему агенту");
    EXPECT_EQ(jump.shortcut, "Super+Shift+Z");
    EXPECT_EQ(jump.action, MenuAction::nextWaiting);
    const MenuRow& notices = menu.rows[menu.rows.size() - 3];
    EXPECT_EQ(notices.title, "Уведомлять, когда агент ждёт");
    EXPECT_TRUE(notices.checkable);
    EXPECT_EQ(notices.checked, enabled);
    EXPECT_EQ(notices.action, MenuAction::toggleNotifications);
    EXPECT_EQ(menu.rows[menu.rows.size() - 2], plain.rows[plain.rows.size() - 2]);
    EXPECT_EQ(menu.rows.back(), plain.rows.back());
  }
}

// The text comparison is stable because nlohmann::json keeps object keys sorted. The time is a
// floating-point number, hence 5.0. A jump that found no project still gives a record, with an
// empty folder.
TEST(NextWaiting, ClickRecords) {
  EXPECT_EQ(jumpClick(5, "/p/a").dump(), R"({"folder":"/p/a","source":"next-waiting","time":5.0})");
  EXPECT_EQ(jumpClick(5, std::nullopt)["folder"], "");
  EXPECT_EQ(commandClick(7, "/p/b")["source"], "command");
}

}  // namespace
}  // namespace zumi
