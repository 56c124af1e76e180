// Items from window records: agent statuses, merging of windows showing one folder, the order.
#include "model/ItemBuilding.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestItems.h"
#include "TestWindows.h"
#include "model/ItemOrder.h"

namespace zumi {
namespace {

using testing_records::desktopWindow;
using testing_records::item;
using testing_records::kNow;
using testing_records::plainWindow;

using MinimizedMap = std::map<std::string, bool, TextLess>;

// An absent folder lets the agent's status apply to every project of the window, while a given one
// ties it to the project in that folder. The agent's time is not set here: tests about age write
// desktop->agentTime themselves.
WindowEntry withAgent(WindowEntry window, std::string status,
                      std::optional<std::string> folder = std::nullopt) {
  window.agent = Agent{.status = std::move(status), .folder = std::move(folder)};
  return window;
}

// The desktop part is dereferenced unchecked, so pass a record from desktopWindow, not one from
// plainWindow.
WindowEntry focused(WindowEntry window) {
  window.desktop->focused = true;
  return window;
}

std::vector<std::string> foldersOf(const std::vector<Item>& items) {
  std::vector<std::string> result;
  for (const Item& i : items) result.push_back(i.folder);
  return result;
}

// The items a tick holds for these windows: one per folder, in item order.
std::vector<Item> tickItems(const std::vector<WindowEntry>& windows, const MinimizedMap& minimized,
                            double nowMs) {
  // Sorting after the merge gives a fixed order, which is what lets the tests below address items
  // by index.
  return sortedItems(itemsByFolder(windows, minimized, nowMs));
}

// The status one window with one project gives it.
std::string statusOf(const WindowEntry& window) {
  const std::vector<Item> items = tickItems({window}, {}, kNow);
  // With zero or several items the placeholder comes back instead of an index past the end, so the
  // caller's comparison fails with a readable value.
  return items.size() == 1 ? items[0].status : "<no item>";
}

// A negative age puts the agent's time after now, and an absent agentStatus leaves the window
// without any agent, which differs from an agent whose status is the empty string.
struct FreshnessCase {
  const char* name;
  std::optional<std::string> agentStatus;  // absent: no agent
  double age;                              // now − agentTime
  std::string status;
};

// The limit is inclusive: at an age of 10000 ms "waiting" is kept, at 10001 it turns into
// "unknown". A time in the future counts as out of date too, even by 1 ms. An empty status is
// exempt, whether it comes from a missing agent or from an agent that wrote an empty word.
TEST(ItemsByFolder, AgentStatusAgesAfterTenSeconds) {
  const FreshnessCase cases[] = {
      {"just written", "running", 0, "running"},
      {"10000 ms old keeps", "waiting", 10000, "waiting"},
      {"10001 ms old is unknown", "waiting", 10001, "unknown"},
      {"in the future is unknown", "running", -1, "unknown"},
      {"no agent: empty however old", std::nullopt, 1e9, ""},
      {"no agent: empty in the future", std::nullopt, -1e9, ""},
      {"empty status stays empty when stale", "", 20000, ""},
  };
  for (const FreshnessCase& c : cases) {
    WindowEntry window = desktopWindow("w", {{"/p/a", "a"}});
    if (c.agentStatus) window = withAgent(window, *c.agentStatus);
    // Subtracting from the fixed kNow, which statusOf also uses as the current time, makes the age
    // exact, so the 10000 and 10001 rows do not depend on the real clock.
    window.desktop->agentTime = kNow - c.age;
    EXPECT_EQ(statusOf(window), c.status) << c.name;
  }
}

// Words are matched exactly: a capital letter or a trailing space is enough to make a known word
// "unknown". The rows that map to themselves guard against a word dropping out of the table.
TEST(ItemsByFolder, WordsOutsideTheRankTableAreUnknown) {
  const std::pair<std::string, std::string> cases[] = {
      {"RUNNING", "unknown"}, {"running ", "unknown"}, {"busy", "unknown"},
      {"Idle", "unknown"},    {"stopped", "stopped"},  {"completed", "completed"},
      {"idle", "idle"},       {"none", "none"},        {"inactive", "inactive"},
      {"unknown", "unknown"},
  };
  for (const auto& [word, status] : cases) {
    EXPECT_EQ(statusOf(withAgent(desktopWindow("w", {{"/p/a", "a"}}), word)), status) << word;
  }
}

struct AgentFolderCase {
  const char* name;
  std::optional<std::string> agentFolder;
  double age;
  std::string status;
};

// projectStatus is called directly, so the result for one project is seen before any merging or
// sorting. Folders match by canonical equivalence, so é as one code point equals e followed by a
// combining accent, but case still counts.
TEST(ProjectStatus, AgentFolderChoosesTheProject) {
  const Project project{.folder = "/p/caf\u00e9", .name = "café"};
  // The last row fixes the precedence: at 10001 ms the status is "unknown" even for another
  // folder, where a fresh agent would give "none". Age is therefore decided before the folder can
  // turn the answer into "none".
  const AgentFolderCase cases[] = {
      {"absent folder: every project", std::nullopt, 0, "running"},
      {"empty folder: every project", "", 0, "running"},
      {"this project's folder", "/p/caf\u00e9", 0, "running"},
      {"canonically equal folder", "/p/cafe\u0301", 0, "running"},
      {"another folder: none", "/p/other", 0, "none"},
      {"folder differing in case: none", "/P/CAF\u00c9", 0, "none"},
      {"another folder, stale: unknown", "/p/other", 10001, "unknown"},
  };
  for (const AgentFolderCase& c : cases) {
    WindowEntry window = withAgent(desktopWindow("w", {project}), "running", c.agentFolder);
    window.desktop->agentTime = kNow - c.age;
    EXPECT_EQ(projectStatus(window, project, kNow), c.status) << c.name;
  }
}

// One agent serves a window with two projects. The project it does not name still gets an item,
// with "none" rather than an empty status, which would mean no agent at all.
TEST(ItemsByFolder, AgentOfTheFirstOfTwoProjects) {
  const WindowEntry window =
      withAgent(desktopWindow("w", {{"/p/a", "a"}, {"/p/b", "b"}}), "waiting", "/p/a");
  const std::vector<Item> items = tickItems({window}, {}, kNow);
  // The order is asserted first because the two status checks rely on index 0 being /p/a.
  ASSERT_EQ(foldersOf(items), (std::vector<std::string>{"/p/a", "/p/b"}));
  EXPECT_EQ(items[0].status, "waiting");
  EXPECT_EQ(items[1].status, "none");
}

TEST(ItemsByFolder, CopiesTheRecordIntoTheItem) {
  const WindowEntry window = focused(withAgent(desktopWindow("w1", {{"/p/a", "Alpha"}}), "idle"));
  const std::vector<Item> items = tickItems({window}, {{"w1", true}}, kNow);
  ASSERT_EQ(items.size(), 1u);
  // Comparing whole items catches a field that was not carried over. The target is the one the
  // record helper derives from the window id "w1".
  EXPECT_EQ(items[0], (Item{.folder = "/p/a",
                            .name = "Alpha",
                            .target = "file:///targets/w1",
                            .status = "idle",
                            .focused = true,
                            .minimized = true}));
}

TEST(ItemsByFolder, MinimisedStateByWindowId) {
  // The map's key and the record's id are canonically equal, not byte-equal.
  const MinimizedMap minimized{{"win-\u00e9", false}, {"other", true}};
  const std::vector<Item> items = tickItems(
      {desktopWindow("win-e\u0301", {{"/p/a", "a"}}), desktopWindow("w2", {{"/p/b", "b"}})},
      minimized, kNow);
  // The first window finds its entry although the key spells é differently, which relies on the
  // map's TextLess ordering. The second has no entry and stays undetermined; that must not
  // collapse into false, since merging treats the two differently.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].minimized, std::optional<bool>(false));
  EXPECT_EQ(items[1].minimized, std::nullopt);
}

// A folder must begin with a slash. The tilde is not expanded and the leading space in " /x" is
// not trimmed, so both are dropped along with the relative and empty ones, without affecting the
// valid project beside them.
TEST(ItemsByFolder, SkipsFoldersThatAreNotAbsolute) {
  const WindowEntry window = desktopWindow(
      "w", {{"relative/p", "r"}, {"", "empty"}, {"~/home", "tilde"}, {"/ok", "ok"}, {" /x", "sp"}});
  EXPECT_EQ(foldersOf(tickItems({window}, {}, kNow)), (std::vector<std::string>{"/ok"}));
}

// Three ways to give no item are mixed with one good window: no desktop part, another protocol,
// and a desktop without projects. Only "d" has both a protocol-1 desktop and a project.
TEST(ItemsByFolder, OnlyProtocolOneDesktopsGiveItems) {
  WindowEntry protocol2 = desktopWindow("b", {{"/p/b", "b"}});
  protocol2.desktop->protocol = 2;
  const WindowEntry noProjects = desktopWindow("c", {});
  const std::vector<WindowEntry> windows{plainWindow("a"), protocol2, noProjects,
                                         desktopWindow("d", {{"/p/d", "d"}})};
  EXPECT_EQ(foldersOf(tickItems(windows, {}, kNow)), (std::vector<std::string>{"/p/d"}));
  EXPECT_TRUE(tickItems({}, {}, kNow).empty());
}

// Names compare without regard to case and with digits by value, so "project 9" precedes "Project
// 10". "API" and "api" tie, and the folder then puts /p/api before /q/api.
TEST(ItemsByFolder, OrdersByNameThenFolder) {
  const WindowEntry window = desktopWindow("w", {{"/p/10", "Project 10"},
                                                 {"/p/9", "project 9"},
                                                 {"/p/alpha", "Alpha"},
                                                 {"/q/api", "API"},
                                                 {"/p/api", "api"}});
  EXPECT_EQ(foldersOf(tickItems({window}, {}, kNow)),
            (std::vector<std::string>{"/p/alpha", "/p/api", "/q/api", "/p/9", "/p/10"}));
}

// Both spellings of é name one folder, so the windows merge. Neither is focused, so "a" wins by id
// and supplies the name, and its spelling of the folder is the one kept.
TEST(ItemsByFolder, OneItemPerCanonicalFolder) {
  const std::vector<Item> items = tickItems({desktopWindow("a", {{"/p/caf\u00e9", "first"}}),
                                             desktopWindow("b", {{"/p/cafe\u0301", "second"}})},
                                            {}, kNow);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].folder, "/p/caf\u00e9");
  EXPECT_EQ(items[0].name, "first");
}

// Focus outranks the id order, and name and target come from the same window, so the label shown
// and the window opened cannot disagree.
TEST(ItemsByFolder, FocusedWindowNamesTheProject) {
  // Listed out of id order; "b" is focused although "a" sorts first.
  const std::vector<Item> items = tickItems(
      {focused(desktopWindow("b", {{"/p/x", "From B"}})), desktopWindow("a", {{"/p/x", "From A"}})},
      {}, kNow);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].name, "From B");
  EXPECT_EQ(items[0].target, "file:///targets/b");
  EXPECT_TRUE(items[0].focused);
}

// "B" is listed last, so neither the list order nor a comparison ignoring case would pick it; both
// would favour "a".
TEST(ItemsByFolder, WithoutFocusTheSmallestIdNamesTheProject) {
  // Code-point order of the ids: "B" (U+0042) before "a" (U+0061).
  const std::vector<Item> items =
      tickItems({desktopWindow("a", {{"/p/x", "From a"}}), desktopWindow("c", {{"/p/x", "From c"}}),
                 desktopWindow("B", {{"/p/x", "From B"}})},
                {}, kNow);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].name, "From B");
  EXPECT_EQ(items[0].target, "file:///targets/B");
  EXPECT_FALSE(items[0].focused);
}

// Status and minimised state merge independently of which window names the item. Here "a" names
// it, yet both values come from "b": "running" outranks "waiting", and one window that is not
// minimised makes the whole item not minimised.
TEST(ItemsByFolder, MergesStatusesAndMinimisedStatesAcrossWindows) {
  const std::vector<Item> items =
      tickItems({withAgent(desktopWindow("a", {{"/p/x", "x"}}), "waiting"),
                 withAgent(desktopWindow("b", {{"/p/x", "x"}}), "running")},
                {{"a", true}, {"b", false}}, kNow);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].status, "running");
  EXPECT_EQ(items[0].minimized, std::optional<bool>(false));
}

// The stored item is the one already held for the folder and the candidate is the next window's
// item for it, so the roles are not interchangeable: without a focused candidate the stored name
// stays.
struct MergeCase {
  const char* name;
  Item stored;
  Item candidate;
  Item merged;
};

// For the minimised state, false beats everything, and absent beats true: true is claimed only
// when both sides are known to be minimised. The rows for true with false and absent with false
// place the false on the candidate's side.
TEST(MergedItem, Rules) {
  const MergeCase cases[] = {
      {"higher rank wins", item("/x", "s", "waiting"), item("/x", "c", "running"),
       item("/x", "s", "running")},
      {"lower rank loses", item("/x", "s", "running"), item("/x", "c", "waiting"),
       item("/x", "s", "running")},
      {"unknown above stopped", item("/x", "s", "stopped"), item("/x", "c", "unknown"),
       item("/x", "s", "unknown")},
      {"empty ranks lowest", item("/x", "s", ""), item("/x", "c", "inactive"),
       item("/x", "s", "inactive")},
      {"focused candidate names it", item("/x", "s", "none"), item("/x", "c", "none", true),
       item("/x", "c", "none", true)},
      {"focused stored keeps its name", item("/x", "s", "none", true), item("/x", "c", "none"),
       item("/x", "s", "none", true)},
      {"minimised true and false: false", item("/x", "s", "", false, true),
       item("/x", "c", "", false, false), item("/x", "s", "", false, false)},
      {"minimised true and absent: absent", item("/x", "s", "", false, true),
       item("/x", "c", "", false, std::nullopt), item("/x", "s", "", false, std::nullopt)},
      {"minimised true and true: true", item("/x", "s", "", false, true),
       item("/x", "c", "", false, true), item("/x", "s", "", false, true)},
      {"minimised absent and false: false", item("/x", "s", "", false, std::nullopt),
       item("/x", "c", "", false, false), item("/x", "s", "", false, false)},
      {"minimised absent and absent: absent", item("/x", "s", ""), item("/x", "c", ""),
       item("/x", "s", "")},
  };
  for (const MergeCase& c : cases) {
    Item stored = c.stored;
    // The table rows leave targets out, so distinct ones are filled in here to show which side
    // each merged item took its target from.
    stored.target = "stored target";
    Item candidate = c.candidate;
    candidate.target = "candidate target";
    Item merged = c.merged;
    // The target must follow the name. An expected name of "c" means the candidate won, as in the
    // focused candidate row; every other row keeps the stored target.
    merged.target = c.merged.name == "c" ? "candidate target" : "stored target";
    EXPECT_EQ(mergedItem(stored, candidate), merged) << c.name;
  }
}

// Zeta stands before Alpha on purpose: sorting again would swap them, so the test shows that the
// given order is kept. The empty status becomes "unknown" as well, unlike in the age rule, where
// empty stays empty.
TEST(GraceItems, UnknownUnfocusedUndeterminedInTheSameOrder) {
  const std::vector<Item> before{item("/p/z", "Zeta", "running", true, true),
                                 item("/p/a", "Alpha", "", false, false)};
  // Leaving out the last two arguments gives items that are not focused and have no minimised
  // state, whatever the originals held.
  std::vector<Item> expected{item("/p/z", "Zeta", "unknown"), item("/p/a", "Alpha", "unknown")};
  std::vector<Item> withTargets = before;
  // Input and expectation share each target, so the items must keep their targets while the other
  // state is reset.
  withTargets[0].target = expected[0].target = "file:///z";
  withTargets[1].target = expected[1].target = "file:///a";
  EXPECT_EQ(graceItems(withTargets), expected);
  EXPECT_TRUE(graceItems({}).empty());
}

}  // namespace
}  // namespace zumi
