// Notices when agents stop and need their user: which transitions post, which notices go, and
// what a notice says.
#include "model/AgentNotices.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestItems.h"
#include "TestWindows.h"
#include "model/ItemBuilding.h"

namespace zumi {
namespace {

using testing_records::desktopWindow;
using testing_records::item;
using testing_records::kNow;

using Items = std::vector<Item>;

struct Posted {
  std::string folder;
  std::string status;
  friend bool operator==(const Posted&, const Posted&) = default;
};

std::vector<Posted> postedOf(const NoticePlan& plan) {
  std::vector<Posted> result;
  for (const NoticeToPost& p : plan.post) result.push_back({p.notice.key, p.status});
  return result;
}

// "Café" with a combining accent: canonically equal to the composed form, but other bytes.
const std::string kCafeComposed = "/p/Caf\u00e9";
const std::string kCafeDecomposed = "/p/Cafe\u0301";

struct PlanCase {
  const char* name;
  std::optional<Items> previous;
  Items current;
  ShownNotices shown;
  bool enabled;
  bool canPost;
  std::vector<Posted> posted;
  std::vector<std::string> withdrawn;
};

TEST(PlanNotices, TransitionsFocusSettingAndShownNotices) {
  const Items running = {item("/p/a", "a", "running")};
  const PlanCase cases[] = {
      {"running to waiting",
       running,
       {item("/p/a", "a", "waiting")},
       {},
       true,
       true,
       {{"/p/a", "waiting"}},
       {}},
      {"running to completed",
       running,
       {item("/p/a", "a", "completed")},
       {},
       true,
       true,
       {{"/p/a", "completed"}},
       {}},
      {"running to stopped",
       running,
       {item("/p/a", "a", "stopped")},
       {},
       true,
       true,
       {{"/p/a", "stopped"}},
       {}},
      {"running to unknown: a stale status is no news",
       running,
       {item("/p/a", "a", "unknown")},
       {},
       true,
       true,
       {},
       {}},
      {"running to idle", running, {item("/p/a", "a", "idle")}, {}, true, true, {}, {}},
      {"running to the empty status", running, {item("/p/a", "a", "")}, {}, true, true, {}, {}},
      {"still running", running, running, {}, true, true, {}, {}},
      {"waiting stays waiting",
       Items{item("/p/a", "a", "waiting")},
       {item("/p/a", "a", "waiting")},
       {},
       true,
       true,
       {},
       {}},
      {"idle to waiting: only a running agent stops",
       Items{item("/p/a", "a", "idle")},
       {item("/p/a", "a", "waiting")},
       {},
       true,
       true,
       {},
       {}},
      {"unknown to completed",
       Items{item("/p/a", "a", "unknown")},
       {item("/p/a", "a", "completed")},
       {},
       true,
       true,
       {},
       {}},
      {"first tick: no previous state",
       std::nullopt,
       {item("/p/a", "a", "waiting")},
       {},
       true,
       true,
       {},
       {}},
      {"a project new at this tick",
       Items{},
       {item("/p/a", "a", "waiting")},
       {},
       true,
       true,
       {},
       {}},
      {"the focused project: the user is there",
       running,
       {item("/p/a", "a", "waiting", /*focused=*/true)},
       {},
       true,
       true,
       {},
       {}},
      {"the setting off", running, {item("/p/a", "a", "waiting")}, {}, false, true, {}, {}},
      {"the service resting after a failure",
       running,
       {item("/p/a", "a", "waiting")},
       {},
       true,
       false,
       {},
       {}},
      {"folders compared as canonically equal text",
       Items{item(kCafeDecomposed, "c", "running")},
       {item(kCafeComposed, "c", "waiting")},
       {},
       true,
       true,
       {{kCafeComposed, "waiting"}},
       {}},
      {"only the projects that stopped, in item order",
       Items{item("/p/a", "a", "running"), item("/p/b", "b", "running"),
             item("/p/c", "c", "running")},
       {item("/p/a", "a", "stopped"), item("/p/b", "b", "running"), item("/p/c", "c", "waiting")},
       {},
       true,
       true,
       {{"/p/a", "stopped"}, {"/p/c", "waiting"}},
       {}},
      {"a shown notice that still tells the truth stays",
       Items{item("/p/a", "a", "waiting")},
       {item("/p/a", "a", "waiting")},
       {{"/p/a", "waiting"}},
       true,
       true,
       {},
       {}},
      {"the agent works again",
       Items{item("/p/a", "a", "waiting")},
       running,
       {{"/p/a", "waiting"}},
       true,
       true,
       {},
       {"/p/a"}},
      {"waiting became completed without work between",
       Items{item("/p/a", "a", "waiting")},
       {item("/p/a", "a", "completed")},
       {{"/p/a", "waiting"}},
       true,
       true,
       {},
       {"/p/a"}},
      {"the user went to the window",
       Items{item("/p/a", "a", "waiting")},
       {item("/p/a", "a", "waiting", true)},
       {{"/p/a", "waiting"}},
       true,
       true,
       {},
       {"/p/a"}},
      {"the project is gone",
       Items{item("/p/a", "a", "waiting")},
       {},
       {{"/p/a", "waiting"}},
       true,
       true,
       {},
       {"/p/a"}},
      {"the setting off withdraws every notice",
       Items{item("/p/a", "a", "waiting")},
       {item("/p/a", "a", "waiting"), item("/p/b", "b", "completed")},
       {{"/p/a", "waiting"}, {"/p/b", "completed"}},
       false,
       true,
       {},
       {"/p/a", "/p/b"}},
      {"withdrawing goes on after the first tick",
       std::nullopt,
       running,
       {{"/p/a", "waiting"}},
       true,
       true,
       {},
       {"/p/a"}},
      {"withdrawing goes on while the service rests",
       Items{item("/p/a", "a", "waiting")},
       running,
       {{"/p/a", "waiting"}},
       true,
       false,
       {},
       {"/p/a"}},
      {"a new notice replaces the shown one, not withdrawn",
       Items{item("/p/a", "a", "running")},
       {item("/p/a", "a", "stopped")},
       {{"/p/a", "waiting"}},
       true,
       true,
       {{"/p/a", "stopped"}},
       {}},
  };
  for (const PlanCase& c : cases) {
    const NoticePlan plan = planNotices({.previous = c.previous,
                                         .current = c.current,
                                         .shown = c.shown,
                                         .enabled = c.enabled,
                                         .canPost = c.canPost});
    EXPECT_EQ(postedOf(plan), c.posted) << c.name;
    EXPECT_EQ(plan.withdraw, c.withdrawn) << c.name;
  }
}

// The windows of one project merge into one item first: a project still running in a second
// window has not stopped.
TEST(PlanNotices, ComparesTheMergedItemsOfSeveralWindows) {
  auto windowWith = [](const char* id, const char* status) {
    WindowEntry window = desktopWindow(id, {Project{.folder = "/p/a", .name = "a"}});
    window.agent = Agent{.status = status, .folder = std::nullopt};
    return window;
  };
  struct Case {
    const char* name;
    const char* before[2];
    const char* after[2];
    bool posts;
  };
  const Case cases[] = {
      {"one of two windows waits, the other still runs",
       {"running", "idle"},
       {"waiting", "running"},
       false},
      {"both stopped working", {"running", "running"}, {"waiting", "idle"}, true},
      {"the running one stops, the other waited already",
       {"waiting", "running"},
       {"waiting", "stopped"},
       true},
  };
  for (const Case& c : cases) {
    const std::optional<Items> previous =
        buildItems({windowWith("w1", c.before[0]), windowWith("w2", c.before[1])}, {}, kNow);
    const Items current =
        buildItems({windowWith("w1", c.after[0]), windowWith("w2", c.after[1])}, {}, kNow);
    const NoticePlan plan = planNotices({.previous = previous, .current = current, .shown = {}});
    EXPECT_EQ(plan.post.size(), c.posts ? 1u : 0u) << c.name;
  }
}

struct NoticeCase {
  std::string status;
  std::string body;
  std::string category;
  std::string soundName;
  bool persistent;
};

TEST(AgentNotice, SaysTheProjectAndWhatItsAgentDoes) {
  const NoticeCase cases[] = {
      {"waiting", "Агент ждёт ответа", "im.received", "message-new-instant", true},
      {"completed", "Выбранная задача завершена", "transfer.complete", "", false},
      {"stopped", "Агент остановлен", "", "", false},
  };
  for (const NoticeCase& c : cases) {
    const Notice notice = agentNotice(item("/work/api", "API сервер", c.status));
    EXPECT_EQ(notice.key, "/work/api") << c.status;
    EXPECT_EQ(notice.appName, "Zumistrip") << c.status;
    EXPECT_EQ(notice.summary, "API сервер") << c.status;
    EXPECT_EQ(notice.body, c.body) << c.status;
    EXPECT_EQ(notice.category, c.category) << c.status;
    EXPECT_EQ(notice.soundName, c.soundName) << c.status;
    EXPECT_EQ(notice.persistent, c.persistent) << c.status;
    EXPECT_EQ(notice.desktopEntry, "zumistrip") << c.status;
    const std::vector<NoticeAction> actions = {{"default", "Открыть"}, {"mute", "Не уведомлять"}};
    EXPECT_EQ(notice.actions, actions) << c.status;
  }
}

}  // namespace
}  // namespace zumi
