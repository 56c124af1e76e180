// Tests of the simulated windows and their agent statuses.
#include "catalog-sim/SimWorld.h"

#include <gtest/gtest.h>

#include <set>

#include "catalog-sim/AgentCycle.h"

namespace catalogsim {
namespace {

// Exercises the window model and the agent statuses in memory, with no process or files. Tests
// open windows in a World, then focus or close them and inspect the list; this helper builds their
// projects as folders under /r. The later tests cover the generated project names and the status
// functions, which depend only on their arguments.
std::vector<SimProject> projects(std::initializer_list<const char*> names) {
  std::vector<SimProject> list;
  for (const char* name : names) list.push_back({std::string("/r/") + name, name});
  return list;
}

TEST(SimWorldTest, WindowsAreNumberedInOpeningOrder) {
  World world;
  ASSERT_NE(openWindow(world, "", projects({"A"}), "/r"), nullptr);
  // A window with its own id still uses up number 2, so the next unnamed one is win-3 and not
  // win-2.
  ASSERT_NE(openWindow(world, "named", projects({"B"}), "/r"), nullptr);
  ASSERT_NE(openWindow(world, "", projects({"C"}), "/r"), nullptr);
  ASSERT_EQ(world.windows.size(), 3u);
  EXPECT_EQ(world.windows[0].id, "win-1");
  EXPECT_EQ(world.windows[1].id, "named");
  EXPECT_EQ(world.windows[2].id, "win-3");
  EXPECT_EQ(world.windows[2].number, 3);
}

TEST(SimWorldTest, UnusableOrTakenIdsOpenNothing) {
  World world;
  ASSERT_NE(openWindow(world, "", projects({"A"}), "/r"), nullptr);
  // The id was generated by the call above, and generated ids are as taken as given ones.
  EXPECT_EQ(openWindow(world, "win-1", projects({"B"}), "/r"), nullptr);
  EXPECT_EQ(openWindow(world, ".hidden", projects({"B"}), "/r"), nullptr);
  EXPECT_EQ(openWindow(world, "a/b", projects({"B"}), "/r"), nullptr);
  EXPECT_EQ(world.windows.size(), 1u);
  ASSERT_NE(openWindow(world, "", projects({"B"}), "/r"), nullptr);
  // The three refused attempts used no number: the next window is 2, not 5.
  EXPECT_EQ(world.windows.back().id, "win-2");
}

TEST(SimWorldTest, TargetIsTheFolderOrAWorkspaceFile) {
  World world;
  SimWindow* single = openWindow(world, "", projects({"One Two"}), "/r");
  ASSERT_NE(single, nullptr);
  // A single project is opened as its folder, with the space encoded as %20, and needs no
  // workspace file.
  EXPECT_EQ(single->target, "file:///r/One%20Two");
  EXPECT_EQ(single->workspaceFile, "");
  SimWindow* several = openWindow(world, "", projects({"A", "B"}), "/r");
  ASSERT_NE(several, nullptr);
  // Two projects cannot share one folder as target, so a workspace file named after the window id
  // stands for them.
  EXPECT_EQ(several->workspaceFile, "/r/win-2.code-workspace");
  EXPECT_EQ(several->target, "file:///r/win-2.code-workspace");
  SimWindow* empty = openWindow(world, "", {}, "/r");
  ASSERT_NE(empty, nullptr);
  // No projects at all also leads to a workspace file; only exactly one project gives a folder
  // target.
  EXPECT_EQ(empty->workspaceFile, "/r/win-3.code-workspace");
}

TEST(SimWorldTest, FocusGoesToOneWindowOrNone) {
  World world;
  for (int i = 0; i < 3; ++i) ASSERT_NE(openWindow(world, "", projects({"A"}), "/r"), nullptr);
  // Reads the flags of all windows afresh on each call, so a window that wrongly kept the focus
  // would show up.
  auto focused = [&] {
    std::vector<bool> flags;
    for (const SimWindow& window : world.windows) flags.push_back(window.focused);
    return flags;
  };
  EXPECT_TRUE(focusWindow(world, "win-2"));
  EXPECT_EQ(focused(), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(focusWindow(world, "win-3"));
  EXPECT_EQ(focused(), (std::vector<bool>{false, false, true}));
  EXPECT_FALSE(focusWindow(world, "win-9"));
  // An unknown id must leave the focus where it was, not clear it first and then fail.
  EXPECT_EQ(focused(), (std::vector<bool>{false, false, true}));
  // An absent id is a valid request to focus nothing, and so it succeeds, unlike the unknown id
  // above.
  EXPECT_TRUE(focusWindow(world, std::nullopt));
  EXPECT_EQ(focused(), (std::vector<bool>{false, false, false}));
}

TEST(SimWorldTest, ClosingRemovesOnlyThatWindow) {
  World world;
  for (int i = 0; i < 2; ++i) ASSERT_NE(openWindow(world, "", projects({"A"}), "/r"), nullptr);
  std::optional<SimWindow> closed = closeWindow(world, "win-1");
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->id, "win-1");
  ASSERT_EQ(world.windows.size(), 1u);
  EXPECT_EQ(world.windows[0].id, "win-2");
  // A window that is already closed yields an empty result, so closing twice does no harm to the
  // others.
  EXPECT_FALSE(closeWindow(world, "win-1"));
  ASSERT_NE(openWindow(world, "", projects({"A"}), "/r"), nullptr);
  // Numbers are not taken from the current count: with one window left, the next is win-3, and the
  // id win-1 is not given out again.
  EXPECT_EQ(world.windows.back().id, "win-3");
}

TEST(SimWorldTest, GeneratedProjectNamesAreUnique) {
  std::vector<std::string> names = projectNames(30);
  ASSERT_EQ(names.size(), 30u);
  // A set drops duplicates, so its size stays 30 only if all the names differ.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 30u);
}

TEST(AgentCycleTest, CyclesThroughTheVocabulary) {
  std::set<std::string> seen;
  std::string previous;
  for (int period = 0; period < 7; ++period) {
    // The first second of each period; the check below adds the period length minus 1 to reach its
    // last second, and the status must hold until then.
    const int second = period * kAgentPeriodSeconds;
    const std::string status = cycledStatus(1, second);
    EXPECT_EQ(cycledStatus(1, second + kAgentPeriodSeconds - 1), status);
    EXPECT_NE(status, previous);
    previous = status;
    seen.insert(status);
  }
  // Seven periods must yield these seven words, so none can repeat within one cycle.
  EXPECT_EQ(seen, (std::set<std::string>{"running", "waiting", "completed", "idle", "stopped",
                                         "none", "inactive"}));
  // Windows are out of step with each other, so at second 0 the first two show different statuses.
  EXPECT_NE(cycledStatus(1, 0), cycledStatus(2, 0));
}

TEST(AgentCycleTest, FixedStatusesRepeatAndDashMeansNoAgent) {
  const std::vector<std::string> agents = {"running", "-", "waiting"};
  EXPECT_EQ(fixedStatus(agents, 1), "running");
  EXPECT_EQ(fixedStatus(agents, 2), std::nullopt);
  EXPECT_EQ(fixedStatus(agents, 3), "waiting");
  // Windows count from 1 and the list wraps: with three entries, window 4 takes entry (4 - 1) % 3
  // = 0, the first again.
  EXPECT_EQ(fixedStatus(agents, 4), "running");
}

}  // namespace
}  // namespace catalogsim
