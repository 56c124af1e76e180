// Notices when agents stop and need their user: which spells post over a run of ticks, which
// notices go, and what a notice says.
#include "model/AgentNotices.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestWindows.h"
#include "model/ItemBuilding.h"
#include "model/ItemOrder.h"

namespace zumi {
namespace {

using testing_records::desktopWindow;
using testing_records::kNow;

// One tick of window "w1" (project "/p/a", the agent without a folder).
struct Tick {
  const char* status;
  bool focused = false;
  bool stale = false;   // the agent's time is 11 s old
  bool present = true;  // the window's record is there
  bool enabled = true;  // the user's setting
  bool canPost = true;  // false while the service rests
};

// Times are in milliseconds, so a stale agent's time lies 11000 before now. The window's desktop
// record has to be set by desktopWindow, because it is dereferenced here without a check.
WindowEntry windowOf(const std::string& id, std::vector<Project> projects, const char* status,
                     double now, bool focused = false, bool stale = false,
                     std::optional<std::string> agentFolder = std::nullopt) {
  WindowEntry window = desktopWindow(id, std::move(projects));
  // The window's own time stays current even when the agent's is old, so a stale case tests the
  // age of the status and not that of the window.
  window.time = now;
  window.desktop->agentTime = stale ? now - 11000 : now;
  window.desktop->focused = focused;
  window.agent = Agent{.status = status, .folder = std::move(agentFolder)};
  return window;
}

// What a run of ticks posts and withdraws, "tick:status" and "tick:key", with the shown
// notices kept as the controller keeps them.
struct TickRun {
  std::vector<std::string> posted;
  std::vector<std::string> withdrawn;
};

// Each tick's tracks and shown notices are handed to the next planNotices call, which gets what it
// knows of earlier ticks from these two arguments. Leaving either out would make each tick look
// like the first.
TickRun runTicks(const std::vector<Tick>& ticks) {
  TickRun run;
  // Empty until the first plan returns, which is how planNotices learns that nothing is known yet.
  std::optional<AgentTracks> tracks;
  ShownNotices shown;
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    const Tick& t = ticks[i];
    // Ticks are two seconds apart, so tick 5 is 10 s after tick 0. The hold and the 10 s of work
    // in the cases below are measured on this clock.
    const double now = kNow + 2000.0 * static_cast<double>(i);
    std::vector<WindowEntry> windows;
    // A window that is not present leaves the list empty, which is how a closed window looks to
    // the plan.
    if (t.present) {
      windows.push_back(windowOf("w1", {{"/p/a", "a"}}, t.status, now, t.focused, t.stale));
    }
    const std::vector<Item> items = sortedItems(itemsByFolder(windows, {}, now));
    NoticePlan plan = planNotices({.windows = windows,
                                   .items = items,
                                   .tracks = tracks,
                                   .shown = shown,
                                   .nowMs = now,
                                   .enabled = t.enabled,
                                   .canPost = t.canPost});
    // Only this member is moved out; the lists of notices to withdraw and to post are still read
    // below.
    tracks = std::move(plan.tracks);
    // Withdrawals come first because a notice's key is the window's id. If one tick replaced a
    // notice, erasing after posting would forget the new one.
    for (const std::string& key : plan.withdraw) {
      run.withdrawn.push_back(std::to_string(i) + ":" + key);
      shown.erase(key);
    }
    for (const NoticeToPost& post : plan.post) {
      run.posted.push_back(std::to_string(i) + ":" + post.status);
      // Remembered with its status and folder, so that the next tick can decide whether the notice
      // still holds.
      shown[post.notice.key] = {post.status, post.folder};
    }
  }
  return run;
}

using Strings = std::vector<std::string>;

std::vector<Tick> alternating(int count, const char* a, const char* b) {
  std::vector<Tick> ticks;
  // Even ticks get a and odd ticks get b, so each spell lasts one tick. With 6 ticks, b falls on
  // ticks 1, 3 and 5.
  for (int i = 0; i < count; ++i) ticks.push_back({i % 2 == 0 ? a : b});
  return ticks;
}

struct RunCase {
  const char* name;
  std::vector<Tick> ticks;
  Strings posted;
  Strings withdrawn;
};

TEST(PlanNotices, SpellsOverTicks) {
  // Completed at tick 1, running from tick 2 to tick 7, completed again at tick 8. From tick 2 to
  // tick 7 is 10 s of work, just enough for the second completion to be told.
  std::vector<Tick> rearmed = {{"running"}, {"completed"}};
  for (int i = 0; i < 6; ++i) rearmed.push_back({"running"});
  rearmed.push_back({"completed"});
  // Each waiting spell ends at the next tick, so even twenty ticks never give one that held.
  std::vector<Tick> flapping = alternating(20, "running", "waiting");
  // Completion needs no hold, so tick 1 posts and the running status at tick 2 withdraws it. The
  // completions at ticks 3 and 5 follow a single tick of work each and stay silent.
  std::vector<Tick> flappingCompleted = alternating(6, "running", "completed");

  // Waiting and stopped must still stand at the following tick: first seen at 1, told at 2.
  // Completed is told at the tick it appears. A stale tick neither posts nor withdraws, and it
  // does not break a hold, so waiting seen at 1, stale at 2 and seen again at 3 posts at 3. The
  // case of waiting turning into completed withdraws at 3 without posting, because the agent did
  // not run in between.
  const RunCase cases[] = {
      {"running to waiting: told once it held a tick",
       {{"running"}, {"waiting"}, {"waiting"}, {"waiting"}},
       {"2:waiting"},
       {}},
      {"running to stopped: the same", {{"running"}, {"stopped"}, {"stopped"}}, {"2:stopped"}, {}},
      {"running to completed: at once", {{"running"}, {"completed"}}, {"1:completed"}, {}},
      {"running to unknown: a stale status is no news",
       {{"running"}, {.status = "running", .stale = true}, {.status = "running", .stale = true}},
       {},
       {}},
      {"running to idle", {{"running"}, {"idle"}, {"idle"}}, {}, {}},
      {"running to the empty status", {{"running"}, {""}, {""}}, {}, {}},
      {"still running", {{"running"}, {"running"}, {"running"}}, {}, {}},
      {"first tick: nothing is known before it", {{"waiting"}, {"waiting"}}, {}, {}},
      {"idle to waiting: only a running agent stops", {{"idle"}, {"waiting"}, {"waiting"}}, {}, {}},
      {"unknown to completed", {{.status = "running", .stale = true}, {"completed"}}, {}, {}},
      {"a short stale spell between running and waiting keeps the news",
       {{"running"}, {.status = "running", .stale = true}, {"waiting"}, {"waiting"}},
       {"3:waiting"},
       {}},
      {"a stale spell inside the hold counts towards it",
       {{"running"}, {"waiting"}, {.status = "waiting", .stale = true}, {"waiting"}},
       {"3:waiting"},
       {}},
      {"flapping waiting and running: never held, never told", flapping, {}, {}},
      {"flapping completed and running: told once until it ran a while",
       flappingCompleted,
       {"1:completed"},
       {"2:w1"}},
      {"told again after the agent ran 10 s", rearmed, {"1:completed", "8:completed"}, {"2:w1"}},
      {"the focused window: the user is there",
       {{"running"},
        {.status = "waiting", .focused = true},
        {.status = "waiting", .focused = true}},
       {},
       {}},
      {"the setting off",
       {{"running"},
        {.status = "waiting", .enabled = false},
        {.status = "waiting", .enabled = false}},
       {},
       {}},
      {"the service resting: told once it rests no more",
       {{"running"},
        {.status = "waiting", .canPost = false},
        {.status = "waiting", .canPost = false},
        {"waiting"}},
       {"3:waiting"},
       {}},
      {"the agent works again: its notice goes",
       {{"running"}, {"completed"}, {"running"}},
       {"1:completed"},
       {"2:w1"}},
      {"a stale spell keeps the notice",
       {{"running"}, {"completed"}, {.status = "completed", .stale = true}, {"completed"}},
       {"1:completed"},
       {}},
      {"waiting became completed without work between",
       {{"running"}, {"waiting"}, {"waiting"}, {"completed"}},
       {"2:waiting"},
       {"3:w1"}},
      {"the user went to the window",
       {{"running"}, {"completed"}, {.status = "completed", .focused = true}},
       {"1:completed"},
       {"2:w1"}},
      {"the window is gone",
       {{"running"}, {"completed"}, {.status = "completed", .present = false}},
       {"1:completed"},
       {"2:w1"}},
      {"the setting off withdraws every notice",
       {{"running"}, {"completed"}, {.status = "completed", .enabled = false}},
       {"1:completed"},
       {"2:w1"}},
      {"withdrawing goes on while the service rests",
       {{"running"}, {"completed"}, {.status = "running", .canPost = false}},
       {"1:completed"},
       {"2:w1"}},
  };
  // All cases run even if one fails, and the name printed with a failure tells which one it was.
  for (const RunCase& c : cases) {
    const TickRun run = runTicks(c.ticks);
    EXPECT_EQ(run.posted, c.posted) << c.name;
    EXPECT_EQ(run.withdrawn, c.withdrawn) << c.name;
  }
}

// Several windows in one tick, after a tick where every agent ran.
struct WindowsCase {
  const char* name;
  std::vector<WindowEntry> before;
  std::vector<WindowEntry> after;
  Strings posted;  // "key|title|folder|status"
};

TEST(PlanNotices, OneNoticePerWindowAndAgent) {
  // Two ticks are enough here because the cases end in completed, which is told at once; waiting
  // would need a third to hold.
  const double t0 = kNow;
  const double t1 = kNow + 2000;
  const std::vector<Project> three = {{"/p/a", "a"}, {"/p/b", "b"}, {"/p/c", "c"}};
  // The title joins the names of the projects the agent speaks for, while the folder is a single
  // one: the first project's when the agent has no folder or one the window does not have, such as
  // "/p/x". In the case with one project in two windows, w1 completes but w2 now runs the same
  // project, so nothing is told. A window that appears at the second tick has no earlier status to
  // have changed from.
  const WindowsCase cases[] = {
      {"an agent without a folder speaks for the window's projects, in one notice",
       {windowOf("w1", three, "running", t0)},
       {windowOf("w1", three, "completed", t1)},
       {"w1|a, b, c|/p/a|completed"}},
      {"an agent with a folder speaks for its project",
       {windowOf("w1", three, "running", t0, false, false, "/p/b")},
       {windowOf("w1", three, "completed", t1, false, false, "/p/b")},
       {"w1|b|/p/b|completed"}},
      {"an agent whose folder is none of the window's: the window's projects",
       {windowOf("w1", three, "running", t0, false, false, "/p/x")},
       {windowOf("w1", three, "completed", t1, false, false, "/p/x")},
       {"w1|a, b, c|/p/a|completed"}},
      {"the same project still runs in another window",
       {windowOf("w1", {{"/p/a", "a"}}, "running", t0),
        windowOf("w2", {{"/p/a", "a"}}, "idle", t0)},
       {windowOf("w1", {{"/p/a", "a"}}, "completed", t1),
        windowOf("w2", {{"/p/a", "a"}}, "running", t1)},
       {}},
      {"two windows stop: one notice each, by window id",
       {windowOf("w2", {{"/p/b", "b"}}, "running", t0),
        windowOf("w1", {{"/p/a", "a"}}, "running", t0)},
       {windowOf("w2", {{"/p/b", "b"}}, "completed", t1),
        windowOf("w1", {{"/p/a", "a"}}, "completed", t1)},
       {"w1|a|/p/a|completed", "w2|b|/p/b|completed"}},
      {"a window new at this tick", {}, {windowOf("w1", three, "completed", t1)}, {}},
  };
  for (const WindowsCase& c : cases) {
    const std::vector<Item> itemsBefore = sortedItems(itemsByFolder(c.before, {}, t0));
    // This first plan is needed only for its tracks. The setting and the service state are not
    // given here, so their defaults apply.
    const NoticePlan first = planNotices({.windows = c.before,
                                          .items = itemsBefore,
                                          .tracks = std::nullopt,
                                          .shown = {},
                                          .nowMs = t0});
    // Copied because the cases are const, then sorted by id: the case that lists w2 first reaches
    // planNotices as w1, w2, which is the order its notices are expected in.
    std::vector<WindowEntry> after = c.after;
    std::sort(after.begin(), after.end(),
              [](const WindowEntry& a, const WindowEntry& b) { return a.id < b.id; });
    const std::vector<Item> items = sortedItems(itemsByFolder(after, {}, t1));
    // Nothing counts as shown, so this call is about posting alone.
    const NoticePlan plan = planNotices(
        {.windows = after, .items = items, .tracks = first.tracks, .shown = {}, .nowMs = t1});
    Strings posted;
    for (const NoticeToPost& p : plan.post) {
      posted.push_back(p.notice.key + "|" + p.notice.summary + "|" + p.folder + "|" + p.status);
    }
    EXPECT_EQ(posted, c.posted) << c.name;
  }
}

// What differs from status to status; the values common to all are written out in the loop below.
// Empty strings mean that the notice names no category or sound.
struct NoticeCase {
  std::string status;
  std::string body;
  std::string category;
  std::string soundName;
  bool persistent;
};

TEST(AgentNotice, SaysTheProjectAndWhatItsAgentDoes) {
  // Only waiting makes a persistent notice with a sound, as there the agent cannot go on without
  // its user.
  const NoticeCase cases[] = {
      {"waiting", "Агент ждёт ответа", "im.received", "message-new-instant", true},
      {"completed", "Выбранная задача завершена", "transfer.complete", "", false},
      {"stopped", "Агент остановлен", "", "", false},
  };
  for (const NoticeCase& c : cases) {
    // The key is the window's id and the summary is the title as given, whatever script it is
    // written in.
    const Notice notice = agentNotice("w1", "API сервер", c.status);
    EXPECT_EQ(notice.key, "w1") << c.status;
    EXPECT_EQ(notice.appName, "Zumistrip") << c.status;
    EXPECT_EQ(notice.summary, "API сервер") << c.status;
    EXPECT_EQ(notice.body, c.body) << c.status;
    EXPECT_EQ(notice.category, c.category) << c.status;
    EXPECT_EQ(notice.soundName, c.soundName) << c.status;
    EXPECT_EQ(notice.persistent, c.persistent) << c.status;
    EXPECT_EQ(notice.desktopEntry, "zumistrip") << c.status;
    // The order counts, since the lists are compared element by element. In the desktop
    // notification specification "default" is the action invoked by clicking the notice itself.
    const std::vector<NoticeAction> actions = {{"default", "Открыть"}, {"mute", "Не уведомлять"}};
    EXPECT_EQ(notice.actions, actions) << c.status;
  }
}

}  // namespace
}  // namespace zumi
