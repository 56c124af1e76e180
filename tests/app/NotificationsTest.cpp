// Desktop notices on the fake platform: an agent that stops posts once, the notice leads to the
// project's window, and "Не уведомлять" turns notices off for good.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FakePlatform.h"
#include "RegistryFiles.h"
#include "app/MenuController.h"
#include "interaction/EditorFixture.h"

namespace zumi {
namespace {

using fake::FakePlatform;
using Json = nlohmann::json;

constexpr const char* kSettingKey = "zumi.catalog.agent-notifications";

class Notices : public ::testing::Test {
 protected:
  void SetUp() override { fp.processes.alive.insert(pid); }

  void launch() {
    controller = std::make_unique<MenuController>(fp.services(), fp.storage.path(), "/usr/bin/code",
                                                  -1, false);
    fp.application.setTerminationHandler([this] { controller->applicationWillTerminate(); });
    controller->applicationDidFinishLaunching();
  }

  // Window `id` shows project `folder`; its agent reports `status`.
  void agent(const std::string& id, const std::string& folder, const std::string& status,
             bool focused = false) {
    Json record =
        fake::windowRecord(id, pid, fp.clock.nowMs(), {{folder, "name of " + id}}, focused);
    record["agent"] = fake::agentRecord(status);
    fp.storage.write(id + ".json", record.dump());
  }

  Json heartbeat() { return Json::parse(fp.storage.read(".menubar-heartbeat.json")); }

  // Two seconds on: the tick timer fires once.
  void nextTick() { fp.scheduler.advance(2.0); }

  std::vector<std::string> postedKeys() const {
    std::vector<std::string> keys;
    for (const Notice& notice : fp.notifications.posted) keys.push_back(notice.key);
    return keys;
  }

  FakePlatform fp;
  int pid = getpid();
  std::unique_ptr<MenuController> controller;
};

// Whether the projects menu shows notices as on.
bool menuSaysNotify(MenuController& controller) {
  for (const MenuRow& row : controller.menuForProjects().rows) {
    if (row.title == "Уведомлять, когда агент ждёт") return row.checked;
  }
  ADD_FAILURE() << "no notification row in the menu";
  return false;
}

TEST_F(Notices, AnAgentThatStopsWorkingPostsOnce) {
  agent("w1", "/p/api", "running");
  agent("w2", "/p/web", "running");
  launch();
  nextTick();
  EXPECT_TRUE(fp.notifications.posted.empty());

  agent("w1", "/p/api", "waiting");
  agent("w2", "/p/web", "running");
  nextTick();
  // "waiting" is told of once it has held for a tick.
  EXPECT_TRUE(fp.notifications.posted.empty());
  agent("w1", "/p/api", "waiting");
  agent("w2", "/p/web", "running");
  nextTick();
  ASSERT_EQ(postedKeys(), std::vector<std::string>{"w1"});
  const Notice& notice = fp.notifications.posted[0];
  EXPECT_EQ(notice.summary, "name of w1");
  EXPECT_EQ(notice.body, "Агент ждёт ответа");
  EXPECT_EQ(notice.category, "im.received");

  // Waiting on: no second notice.
  for (int i = 0; i < 3; ++i) {
    agent("w1", "/p/api", "waiting");
    agent("w2", "/p/web", "running");
    nextTick();
  }
  EXPECT_EQ(postedKeys(), std::vector<std::string>{"w1"});
  // The heartbeat tells the extension nothing of notices.
  const Json beat = Json::parse(fp.storage.read(".menubar-heartbeat.json"));
  EXPECT_EQ(beat.size(), 18u);
}

TEST_F(Notices, NothingAtStartUpNorForTheFocusedWindow) {
  agent("w1", "/p/api", "waiting");
  agent("w2", "/p/web", "running", /*focused=*/true);
  launch();
  nextTick();
  agent("w1", "/p/api", "waiting");
  agent("w2", "/p/web", "completed", true);
  nextTick();
  EXPECT_TRUE(fp.notifications.posted.empty());
}

TEST_F(Notices, NothingForTheFirstTickAfterTheStripIsRebuilt) {
  agent("w1", "/p/api", "running");
  launch();
  fp.workspace.postWake();
  // The agent stops while the strip is being rebuilt, a second after the wake.
  agent("w1", "/p/api", "waiting");
  fp.scheduler.advance(1.0);
  EXPECT_EQ(fp.statusBar.created, 2);
  EXPECT_TRUE(fp.notifications.posted.empty());
  // From then on, transitions count again.
  agent("w1", "/p/api", "running");
  fp.scheduler.advance(1.0);
  agent("w1", "/p/api", "stopped");
  nextTick();
  agent("w1", "/p/api", "stopped");
  nextTick();
  EXPECT_EQ(postedKeys(), std::vector<std::string>{"w1"});
}

// With a VS Code installed and running, so that the switch gets as far as starting it.
class NoticeSwitch : public EditorFixture {
 protected:
  void agent(const std::string& id, const std::string& projectFolder, const std::string& status) {
    Json json = record(id, {{projectFolder, "name of " + id}});
    json["agent"] = fake::agentRecord(status);
    put(id, json);
  }
};

TEST_F(NoticeSwitch, TheDefaultActionSwitchesToTheProjectsWindowAsALabelClickDoes) {
  const std::string api = folder("api");
  const std::string web = folder("web");
  const std::string docs = folder("docs");
  agent("w1", api, "running");
  agent("w2", web, "running");
  agent("w3", docs, "running");
  controller->applicationDidFinishLaunching();
  agent("w1", api, "completed");
  agent("w2", web, "completed");
  agent("w3", docs, "running");
  fp.scheduler.advance(2.0);
  ASSERT_EQ(fp.notifications.posted.size(), 2u);
  EXPECT_EQ(fp.notifications.posted[1].key, "w2");

  fp.notifications.invoke("w2", "default");
  ASSERT_EQ(fp.processes.startedSpecs.size(), 1u);
  EXPECT_EQ(fp.processes.startedSpecs[0].arguments,
            (std::vector<std::string>{"--new-window", web}));
  EXPECT_EQ(heartbeat()["lastSwitch"]["folder"], web);
  EXPECT_EQ(heartbeat()["lastSwitch"]["windowID"], "w2");
  fp.processes.finishLast(0);
  EXPECT_EQ(heartbeat()["lastSwitch"]["stage"], "activation-requested");

  // The switch throttle holds for notices as for clicks; a notice keeps out of the record of
  // the last strip click.
  agent("w3", docs, "completed");
  fp.scheduler.advance(0.5);
  controller->tick();
  ASSERT_EQ(fp.notifications.shown.count("w3"), 1u);
  fp.notifications.invoke("w3", "default");
  EXPECT_EQ(fp.processes.startedSpecs.size(), 1u);
  fp.scheduler.advance(1.0);
  fp.notifications.invoke("w1", "default");
  ASSERT_EQ(fp.processes.startedSpecs.size(), 2u);
  EXPECT_FALSE(heartbeat()["lastClick"].contains("ignored"));
  EXPECT_EQ(heartbeat()["lastSwitch"]["windowID"], "w1");
  EXPECT_TRUE(menuSaysNotify(*controller));
}

TEST_F(Notices, DoNotNotifyTurnsNoticesOffAcrossARestart) {
  agent("w1", "/p/api", "running");
  agent("w2", "/p/web", "running");
  launch();
  EXPECT_FALSE(fp.defaults.has(kSettingKey));
  agent("w1", "/p/api", "waiting");
  agent("w2", "/p/web", "waiting");
  nextTick();
  agent("w1", "/p/api", "waiting");
  agent("w2", "/p/web", "waiting");
  nextTick();
  ASSERT_EQ(fp.notifications.shown.size(), 2u);

  fp.notifications.invoke("w1", "mute");
  EXPECT_EQ(fp.defaults.boolValue(kSettingKey), false);
  // Every notice goes, the other project's too; nothing switches.
  EXPECT_TRUE(fp.notifications.shown.empty());
  EXPECT_EQ(fp.notifications.withdrawn, (std::vector<std::string>{"w1", "w2"}));
  EXPECT_FALSE(heartbeat()["lastSwitch"].contains("folder"));

  agent("w1", "/p/api", "running");
  agent("w2", "/p/web", "running");
  nextTick();
  agent("w1", "/p/api", "stopped");
  agent("w2", "/p/web", "running");
  nextTick();
  agent("w1", "/p/api", "stopped");
  agent("w2", "/p/web", "running");
  nextTick();
  EXPECT_EQ(fp.notifications.posted.size(), 2u);

  // A later run reads the setting from the defaults.
  fp.application.terminate();
  controller.reset();
  launch();
  agent("w1", "/p/api", "running");
  nextTick();
  agent("w1", "/p/api", "waiting");
  nextTick();
  agent("w1", "/p/api", "waiting");
  nextTick();
  EXPECT_EQ(fp.notifications.posted.size(), 2u);
  EXPECT_FALSE(menuSaysNotify(*controller));
}

TEST_F(Notices, ANoticeThatNoLongerHoldsIsWithdrawn) {
  agent("w1", "/p/api", "running");
  launch();
  agent("w1", "/p/api", "completed");
  nextTick();
  ASSERT_EQ(fp.notifications.shown.size(), 1u);
  agent("w1", "/p/api", "running");
  nextTick();
  EXPECT_TRUE(fp.notifications.shown.empty());
  EXPECT_EQ(fp.notifications.withdrawn, std::vector<std::string>{"w1"});

  // One the user dismissed is not withdrawn again (after the agent ran long enough to be told
  // of again).
  for (int i = 0; i < 5; ++i) {
    agent("w1", "/p/api", "running");
    nextTick();
  }
  agent("w1", "/p/api", "completed");
  nextTick();
  ASSERT_EQ(fp.notifications.posted.size(), 2u);
  fp.notifications.dismiss("w1");
  agent("w1", "/p/api", "running");
  nextTick();
  EXPECT_EQ(fp.notifications.withdrawn, std::vector<std::string>{"w1"});
}

TEST_F(Notices, AnAbsentServiceIsTriedAgainAtMostOnceAMinute) {
  fp.notifications.refusing = true;
  agent("w1", "/p/api", "running");
  agent("w2", "/p/web", "running");
  launch();
  // Two projects stop at once: one attempt, then the service rests.
  agent("w1", "/p/api", "completed");
  agent("w2", "/p/web", "completed");
  nextTick();
  EXPECT_EQ(fp.notifications.attempts, 1);
  EXPECT_TRUE(fp.notifications.shown.empty());

  // Agents keep stopping for 56 s more: no attempt.
  for (int second = 2; second < 56; second += 4) {
    agent("w1", "/p/api", "running");
    agent("w2", "/p/web", "running");
    nextTick();
    agent("w1", "/p/api", "waiting");
    agent("w2", "/p/web", "running");
    nextTick();
  }
  EXPECT_EQ(fp.notifications.attempts, 1);
  EXPECT_FALSE(fp.application.terminated);

  // A minute after the failure the service is back.
  fp.notifications.refusing = false;
  agent("w1", "/p/api", "running");
  nextTick();
  agent("w1", "/p/api", "waiting");
  nextTick();
  agent("w1", "/p/api", "waiting");
  nextTick();
  EXPECT_EQ(fp.notifications.attempts, 2);
  EXPECT_EQ(postedKeys(), std::vector<std::string>{"w1"});
}

TEST_F(Notices, TerminationWithdrawsTheShownNotices) {
  agent("w1", "/p/api", "running");
  launch();
  agent("w1", "/p/api", "completed");
  nextTick();
  ASSERT_EQ(fp.notifications.shown.size(), 1u);
  fp.application.terminate();
  EXPECT_TRUE(fp.notifications.shown.empty());
}

// One agent without a folder in a window of three projects: one notice, not three.
TEST_F(Notices, OneAgentEventGivesOneNotice) {
  auto window = [&](const std::string& status) {
    Json record = fake::windowRecord("w1", pid, fp.clock.nowMs(),
                                     {{"/p/a", "alpha"}, {"/p/b", "beta"}, {"/p/c", "gamma"}});
    record["agent"] = fake::agentRecord(status);
    fp.storage.write("w1.json", record.dump());
  };
  window("running");
  launch();
  window("completed");
  nextTick();
  ASSERT_EQ(fp.notifications.posted.size(), 1u);
  EXPECT_EQ(fp.notifications.posted[0].summary, "alpha, beta, gamma");
  EXPECT_EQ(fp.notifications.attempts, 1);
}

// running, then a tick whose agent time is 11 s old ("unknown"), then waiting: the news holds.
TEST_F(Notices, AShortStaleSpellKeepsTheNews) {
  agent("w1", "/p/api", "running");
  launch();
  Json stale = fake::windowRecord("w1", pid, fp.clock.nowMs() + 2000, {{"/p/api", "api"}}, false,
                                  true, fp.clock.nowMs() + 2000 - 11000);
  stale["agent"] = fake::agentRecord("running");
  fp.storage.write("w1.json", stale.dump());
  nextTick();
  agent("w1", "/p/api", "waiting");
  nextTick();
  agent("w1", "/p/api", "waiting");
  nextTick();
  EXPECT_EQ(postedKeys(), std::vector<std::string>{"w1"});
}

TEST_F(Notices, FlappingPostsNothingAndCompletedOnceUntilTheAgentRanAWhile) {
  agent("w1", "/p/api", "running");
  launch();
  for (int i = 0; i < 20; ++i) {
    agent("w1", "/p/api", i % 2 == 0 ? "waiting" : "running");
    nextTick();
  }
  EXPECT_TRUE(fp.notifications.posted.empty());
  for (int i = 0; i < 6; ++i) {
    agent("w1", "/p/api", i % 2 == 0 ? "completed" : "running");
    nextTick();
  }
  EXPECT_EQ(fp.notifications.posted.size(), 1u);
}

TEST_F(Notices, AClosedWindowsNoticeGoesAtTheNextTickWithOrWithoutClients) {
  agent("w1", "/p/api", "running");
  agent("w2", "/p/web", "running");
  launch();
  agent("w1", "/p/api", "completed");
  agent("w2", "/p/web", "completed");
  nextTick();
  ASSERT_EQ(fp.notifications.shown.size(), 2u);
  // One window closes: its notice goes at the next tick.
  std::remove(fp.storage.file("w1.json").c_str());
  agent("w2", "/p/web", "completed");
  nextTick();
  EXPECT_EQ(fp.notifications.withdrawn, std::vector<std::string>{"w1"});
  // The last one closes: the tick has no clients, and the notice goes all the same.
  std::remove(fp.storage.file("w2.json").c_str());
  nextTick();
  EXPECT_EQ(fp.notifications.withdrawn, (std::vector<std::string>{"w1", "w2"}));
  EXPECT_FALSE(fp.application.terminated);
}

TEST_F(Notices, TheLatestStateIsToldOnceTheServiceRestsNoMore) {
  fp.notifications.refusing = true;
  agent("w1", "/p/api", "running");
  agent("w2", "/p/web", "running");
  launch();
  agent("w1", "/p/api", "completed");
  agent("w2", "/p/web", "running");
  nextTick();
  EXPECT_EQ(fp.notifications.attempts, 1);
  // The service comes back during its rest; the agent keeps waiting for its user meanwhile.
  fp.notifications.refusing = false;
  agent("w2", "/p/web", "waiting");
  for (int second = 2; second <= 60; second += 2) {
    agent("w1", "/p/api", "completed");
    agent("w2", "/p/web", "waiting");
    nextTick();
  }
  EXPECT_EQ(postedKeys(), (std::vector<std::string>{"w1", "w2"}));
  EXPECT_EQ(fp.notifications.posted[1].body, "Агент ждёт ответа");
}

// The service answers after the program stopped waiting: the notice is closed at once. After
// the service restarts, the ids of the old one are forgotten and never closed.
TEST_F(Notices, LateRepliesAndANewServiceOwner) {
  agent("w1", "/p/api", "running");
  launch();
  fp.notifications.holdReplies = true;
  agent("w1", "/p/api", "completed");
  nextTick();
  ASSERT_EQ(fp.notifications.held.size(), 1u);
  agent("w1", "/p/api", "running");
  nextTick();
  fp.notifications.holdReplies = false;
  fp.notifications.replyHeld(/*late=*/true);
  EXPECT_TRUE(fp.notifications.shown.empty());
  EXPECT_EQ(fp.notifications.closedIds, std::vector<std::uint32_t>{1});

  for (int i = 0; i < 5; ++i) {
    agent("w1", "/p/api", "running");
    nextTick();
  }
  agent("w1", "/p/api", "completed");
  nextTick();
  ASSERT_EQ(fp.notifications.shown.size(), 1u);
  // The service restarts; another program's notice gets the number this one had.
  fp.notifications.restart(":1.42");
  Notice other;
  other.key = "another program";
  const std::uint32_t id = fp.notifications.show(other, 0);
  const std::vector<std::uint32_t> closedBefore = fp.notifications.closedIds;
  agent("w1", "/p/api", "running");
  nextTick();
  EXPECT_EQ(fp.notifications.closedIds, closedBefore) << "id " << id << " is another program's";
  EXPECT_EQ(fp.notifications.shown.count("another program"), 1u);
}

TEST_F(Notices, TheMenuRowAndTheSettingsFileTurnNoticesBackOn) {
  agent("w1", "/p/api", "running");
  launch();
  agent("w1", "/p/api", "completed");
  nextTick();
  fp.notifications.invoke("w1", "mute");
  EXPECT_EQ(fp.defaults.boolValue(kSettingKey), false);

  // The menu shows the setting off; choosing the row turns it on at once.
  fp.ui.chooseNextMenuRow("Уведомлять, когда агент ждёт");
  fp.statusBar.button()->click(10, 10, kRightMouseUp);
  ASSERT_FALSE(fp.ui.menus.empty());
  const MenuRow* row = nullptr;
  for (const MenuRow& r : fp.ui.menus.back().rows) {
    if (r.title == "Уведомлять, когда агент ждёт") row = &r;
  }
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->checkable);
  EXPECT_FALSE(row->checked);
  EXPECT_EQ(fp.defaults.boolValue(kSettingKey), true);
  EXPECT_TRUE(menuSaysNotify(*controller));
  for (int i = 0; i < 6; ++i) {
    agent("w1", "/p/api", "running");
    nextTick();
  }
  agent("w1", "/p/api", "completed");
  nextTick();
  EXPECT_EQ(fp.notifications.posted.size(), 2u);

  // Off in the settings file, as another program writes it: heard at the next tick, and the
  // shown notice goes.
  fp.defaults.setBool(kSettingKey, false);
  nextTick();
  EXPECT_FALSE(menuSaysNotify(*controller));
  EXPECT_TRUE(fp.notifications.shown.empty());
  // And on again.
  fp.defaults.setBool(kSettingKey, true);
  for (int i = 0; i < 6; ++i) {
    agent("w1", "/p/api", "running");
    nextTick();
  }
  agent("w1", "/p/api", "completed");
  nextTick();
  EXPECT_EQ(fp.notifications.posted.size(), 3u);
}

// The jump to the next waiting agent, from the menu or another program.
TEST_F(NoticeSwitch, TheJumpGoesToTheLongestWaitingAgentThroughTheSwitch) {
  const std::string api = folder("api");
  const std::string web = folder("web");
  agent("w1", api, "running");
  agent("w2", web, "running");
  controller->applicationDidFinishLaunching();
  // Nothing waits: a passing notice says so, and nothing switches.
  fp.requests.askNextWaiting();
  ASSERT_EQ(fp.notifications.posted.size(), 1u);
  EXPECT_EQ(fp.notifications.posted[0].body, "Ни один агент не ждёт");
  EXPECT_TRUE(fp.notifications.posted[0].transient);
  EXPECT_TRUE(fp.processes.startedSpecs.empty());
  EXPECT_EQ(heartbeat()["lastClick"]["source"], "next-waiting");
  EXPECT_EQ(heartbeat()["lastClick"]["folder"], "");

  agent("w1", api, "completed");
  agent("w2", web, "waiting");
  fp.scheduler.advance(2.0);
  agent("w1", api, "completed");
  agent("w2", web, "waiting");
  fp.scheduler.advance(2.0);
  fp.requests.askNextWaiting();
  ASSERT_EQ(fp.processes.startedSpecs.size(), 1u);
  EXPECT_EQ(fp.processes.startedSpecs[0].arguments,
            (std::vector<std::string>{"--new-window", web}));
  EXPECT_EQ(heartbeat()["lastSwitch"]["windowID"], "w2");
  EXPECT_EQ(heartbeat()["lastClick"]["folder"], web);
  // The same throttle as a click, with the same record.
  fp.requests.askNextWaiting();
  EXPECT_EQ(fp.processes.startedSpecs.size(), 1u);
  EXPECT_EQ(heartbeat()["lastClick"]["ignored"], "busy");
  fp.processes.finishLast(0);
  fp.requests.askOpen(api);
  EXPECT_EQ(heartbeat()["lastClick"]["source"], "command");
  EXPECT_EQ(heartbeat()["lastClick"]["ignored"], "throttled");
  fp.scheduler.advance(1.0);
  fp.requests.askOpen(api);
  ASSERT_EQ(fp.processes.startedSpecs.size(), 2u);
  EXPECT_EQ(heartbeat()["lastSwitch"]["windowID"], "w1");
  const Json beat = Json::parse(fp.storage.read(".menubar-heartbeat.json"));
  EXPECT_EQ(beat["lastClick"]["source"], "command");
}

}  // namespace
}  // namespace zumi
