// Desktop notices on the fake platform: an agent that stops posts once, the notice leads to the
// project's window, and "Не уведомлять" turns notices off for good.
#include <unistd.h>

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

TEST_F(Notices, AnAgentThatStopsWorkingPostsOnce) {
  agent("w1", "/p/api", "running");
  agent("w2", "/p/web", "running");
  launch();
  nextTick();
  EXPECT_TRUE(fp.notifications.posted.empty());

  agent("w1", "/p/api", "waiting");
  agent("w2", "/p/web", "running");
  nextTick();
  ASSERT_EQ(postedKeys(), std::vector<std::string>{"/p/api"});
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
  EXPECT_EQ(postedKeys(), std::vector<std::string>{"/p/api"});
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
  EXPECT_EQ(postedKeys(), std::vector<std::string>{"/p/api"});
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
  agent("w1", api, "running");
  agent("w2", web, "running");
  controller->applicationDidFinishLaunching();
  agent("w1", api, "running");
  agent("w2", web, "completed");
  fp.scheduler.advance(2.0);
  ASSERT_EQ(fp.notifications.posted.size(), 1u);
  EXPECT_EQ(fp.notifications.posted[0].key, web);

  fp.notifications.invoke(web, "default");
  ASSERT_EQ(fp.processes.startedSpecs.size(), 1u);
  EXPECT_EQ(fp.processes.startedSpecs[0].arguments,
            (std::vector<std::string>{"--new-window", web}));
  EXPECT_EQ(controller->lastSwitch["folder"], web);
  EXPECT_EQ(controller->lastSwitch["windowID"], "w2");
  fp.processes.finishLast(0);
  EXPECT_EQ(controller->lastSwitch["stage"], "activation-requested");

  // The switch throttle holds for notices as for clicks.
  fp.notifications.invoke(web, "default");
  EXPECT_EQ(fp.processes.startedSpecs.size(), 1u);
  EXPECT_EQ(controller->lastClick["ignored"], "throttled");
  fp.scheduler.advance(1.0);
  fp.notifications.invoke(api, "default");
  ASSERT_EQ(fp.processes.startedSpecs.size(), 2u);
  EXPECT_EQ(controller->lastSwitch["windowID"], "w1");
  EXPECT_TRUE(controller->notificationsEnabled);
}

TEST_F(Notices, DoNotNotifyTurnsNoticesOffAcrossARestart) {
  agent("w1", "/p/api", "running");
  agent("w2", "/p/web", "running");
  launch();
  EXPECT_FALSE(fp.defaults.has(kSettingKey));
  agent("w1", "/p/api", "waiting");
  agent("w2", "/p/web", "waiting");
  nextTick();
  ASSERT_EQ(fp.notifications.shown.size(), 2u);

  fp.notifications.invoke("/p/api", "mute");
  EXPECT_EQ(fp.defaults.boolValue(kSettingKey), false);
  // Every notice goes, the other project's too; nothing switches.
  EXPECT_TRUE(fp.notifications.shown.empty());
  EXPECT_EQ(fp.notifications.withdrawn, (std::vector<std::string>{"/p/api", "/p/web"}));
  EXPECT_FALSE(controller->lastSwitch.contains("folder"));

  agent("w1", "/p/api", "running");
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
  EXPECT_EQ(fp.notifications.posted.size(), 2u);
  EXPECT_FALSE(controller->notificationsEnabled);
}

TEST_F(Notices, ANoticeThatNoLongerHoldsIsWithdrawn) {
  agent("w1", "/p/api", "running");
  launch();
  agent("w1", "/p/api", "waiting");
  nextTick();
  ASSERT_EQ(fp.notifications.shown.size(), 1u);
  agent("w1", "/p/api", "running");
  nextTick();
  EXPECT_TRUE(fp.notifications.shown.empty());
  EXPECT_EQ(fp.notifications.withdrawn, std::vector<std::string>{"/p/api"});

  // One the user dismissed is not withdrawn again.
  agent("w1", "/p/api", "waiting");
  nextTick();
  fp.notifications.dismiss("/p/api");
  agent("w1", "/p/api", "running");
  nextTick();
  EXPECT_EQ(fp.notifications.withdrawn, std::vector<std::string>{"/p/api"});
}

TEST_F(Notices, AnAbsentServiceIsTriedAgainAtMostOnceAMinute) {
  fp.notifications.refusing = true;
  agent("w1", "/p/api", "running");
  agent("w2", "/p/web", "running");
  launch();
  // Two projects stop at once: one attempt, then the service rests.
  agent("w1", "/p/api", "waiting");
  agent("w2", "/p/web", "stopped");
  nextTick();
  EXPECT_EQ(fp.notifications.attempts, 1);
  EXPECT_TRUE(controller->shownNotices.empty());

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
  EXPECT_EQ(fp.notifications.attempts, 2);
  EXPECT_EQ(postedKeys(), std::vector<std::string>{"/p/api"});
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

}  // namespace
}  // namespace zumi
