// The tick on the fake platform: clients, label length, items, the grace period and quitting.
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FakePlatform.h"
#include "RegistryFiles.h"
#include "app/MenuController.h"

namespace zumi {
namespace {

using fake::FakePlatform;
using fake::windowRecord;
using Json = nlohmann::json;

class Tick : public ::testing::Test {
 protected:
  void start(bool standalone) {
    controller = std::make_unique<MenuController>(fp.services(), fp.storage.path(), "/usr/bin/code",
                                                  -1, standalone);
    fp.application.setTerminationHandler([this] { controller->applicationWillTerminate(); });
  }
  // A live window record written now (or `ageMs` ago).
  Json window(const std::string& id, const std::vector<fake::ProjectSpec>& projects,
              bool focused = false, bool menuBar = true, double ageMs = 0) {
    return windowRecord(id, pid, fp.clock.nowMs() - ageMs, projects, focused, menuBar);
  }
  void put(const std::string& id, const Json& record) {
    fp.storage.write(id + ".json", record.dump());
  }
  void control(const Json& record) { fp.storage.write(".menubar-control.json", record.dump()); }
  Json heartbeat() { return Json::parse(fp.storage.read(".menubar-heartbeat.json")); }
  std::vector<std::string> names() {
    std::vector<std::string> result;
    for (const Item& item : controller->items) result.push_back(item.name);
    return result;
  }

  FakePlatform fp;
  int pid = getpid();
  std::unique_ptr<MenuController> controller;

  void SetUp() override { fp.processes.alive.insert(pid); }
};

TEST_F(Tick, DisabledControlFileEndsTheProgramBeforeReadingTheRegistry) {
  start(true);
  control({{"enabled", false}, {"time", 0}});
  put("w1", window("w1", {{"/p/a", "a"}}));
  controller->tick();
  EXPECT_TRUE(fp.application.terminated);
  EXPECT_EQ(fp.processes.isAliveCalls(), 0u);
  EXPECT_FALSE(fp.storage.exists(".menubar-heartbeat.json"));
  EXPECT_TRUE(controller->items.empty());
}

TEST_F(Tick, ClientDecisionFollowsTheControlFile) {
  struct Case {
    const char* name;
    std::optional<Json> control;
    bool menuBar;
    bool active;
  };
  const std::vector<Case> cases = {
      {"no control, strip window", std::nullopt, true, true},
      {"no control, desktop window without strip", std::nullopt, false, false},
      {"enabled control, desktop window without strip", Json{{"enabled", true}, {"time", 0}}, false,
       true},
      {"control without time counts as absent", Json{{"enabled", true}}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform other;
    other.processes.alive.insert(pid);
    MenuController ctl(other.services(), other.storage.path(), "/usr/bin/code", -1, false);
    if (c.control) other.storage.write(".menubar-control.json", c.control->dump());
    other.storage.write(
        "w.json",
        windowRecord("w", pid, other.clock.nowMs(), {{"/p/a", "a"}}, false, c.menuBar).dump());
    // Past the grace period, a client-less tick counts towards quitting and writes nothing.
    other.clock.advanceSec(61);
    ctl.lastTick = other.clock.nowMs();
    other.storage.write(
        "w.json",
        windowRecord("w", pid, other.clock.nowMs(), {{"/p/a", "a"}}, false, c.menuBar).dump());
    ctl.tick();
    EXPECT_EQ(other.storage.exists(".menubar-heartbeat.json"), c.active);
    EXPECT_EQ(ctl.emptyTicks, c.active ? 0 : 1);
    EXPECT_EQ(ctl.connectedWindows, 1);
  }
}

TEST_F(Tick, StandaloneStartWithoutWindowsKeepsRenderingAndNeverQuits) {
  start(true);
  for (int i = 0; i < 60; ++i) {
    fp.clock.advanceSec(2);
    controller->tick();
  }
  EXPECT_FALSE(fp.application.terminated);
  EXPECT_TRUE(controller->items.empty());
  const Json beat = heartbeat();
  EXPECT_EQ(beat["statusItemCount"], 1);
  EXPECT_EQ(beat["standalone"], true);
  EXPECT_EQ(beat["projects"], 0);
}

TEST_F(Tick, StripWindowOrEnabledControlEndsStandaloneForGood) {
  start(true);
  put("w1", window("w1", {{"/p/a", "a"}}));
  controller->tick();
  EXPECT_FALSE(controller->standalone);
  fp.storage.write("w1.json", "");
  fp.clock.advanceSec(2);
  controller->tick();
  EXPECT_FALSE(controller->standalone);
}

TEST_F(Tick, LabelLengthComesFromControlThenNewestStripWindow) {
  start(false);
  Json older = window("a", {{"/p/a", "a"}}, false, true, 5000);
  older["desktop"]["labelLength"] = 9;
  Json newer = window("b", {{"/p/b", "b"}}, false, true, 1000);
  newer["desktop"]["labelLength"] = 0;
  put("a", older);
  put("b", newer);
  controller->tick();
  EXPECT_EQ(controller->labelLength, 2);

  control({{"enabled", true}, {"time", 0}, {"labelLength", 40}});
  fp.clock.advanceSec(2);
  controller->tick();
  EXPECT_EQ(controller->labelLength, 12);

  control({{"enabled", true}, {"time", 0}, {"labelLength", 1}});
  fp.clock.advanceSec(2);
  controller->tick();
  EXPECT_EQ(controller->labelLength, 2);
}

TEST_F(Tick, ItemsAreMergedAndOrdered) {
  start(false);
  Json first = window("w1", {{"/p/api", "api"}, {"/p/b10", "Project 10"}});
  first["agent"] = fake::agentRecord("waiting");
  Json second = window("w2", {{"/p/api", "API main"}, {"/p/b9", "project 9"}}, true);
  second["agent"] = fake::agentRecord("running", "/p/api");
  put("w1", first);
  put("w2", second);
  controller->tick();
  ASSERT_EQ(controller->items.size(), 3u);
  EXPECT_EQ(names(), (std::vector<std::string>{"API main", "project 9", "Project 10"}));
  const Item& api = controller->items[0];
  EXPECT_EQ(api.status, "running");
  EXPECT_TRUE(api.focused);
  EXPECT_EQ(api.target, "file:///work/w2");
  EXPECT_EQ(controller->items[1].status, "none");     // the agent works in another folder
  EXPECT_EQ(controller->items[2].status, "waiting");  // the window's agent covers every project
  EXPECT_EQ(heartbeat()["projects"], 3);
  EXPECT_EQ(heartbeat()["connectedWindows"], 2);
}

TEST_F(Tick, AgentStatusGoesStaleAfterTenSeconds) {
  start(false);
  for (const auto& [ageMs, expected] : std::vector<std::pair<double, std::string>>{
           {10000, "running"}, {10001, "unknown"}, {-1, "unknown"}}) {
    Json record = window("w", {{"/p/a", "a"}});
    record["desktop"]["agentTime"] = fp.clock.nowMs() - ageMs;
    record["agent"] = fake::agentRecord("running");
    put("w", record);
    controller->tick();
    ASSERT_EQ(controller->items.size(), 1u);
    EXPECT_EQ(controller->items[0].status, expected) << "age " << ageMs;
  }
}

TEST_F(Tick, GracePeriodShowsPreviousItemsAsUnknownThenQuitsOnTheThirdEmptyTick) {
  start(false);
  Json record = window("w", {{"/p/a", "a"}}, true);
  record["agent"] = fake::agentRecord("running");
  put("w", record);
  controller->tick();
  ASSERT_EQ(controller->items.size(), 1u);
  fp.storage.write("w.json", "gone");

  fp.clock.advanceSec(2);
  controller->tick();
  ASSERT_EQ(controller->items.size(), 1u);
  EXPECT_EQ(controller->items[0].status, "unknown");
  EXPECT_FALSE(controller->items[0].focused);
  EXPECT_EQ(controller->items[0].minimized, std::nullopt);
  EXPECT_EQ(controller->emptyTicks, 0);
  const double beatTime = heartbeat()["time"];
  EXPECT_EQ(beatTime, fp.clock.nowMs());

  // Past the grace period: two empty ticks only count, the third ends the program.
  fp.clock.set(controller->clientsGraceUntil);
  controller->lastTick = fp.clock.nowMs();
  controller->tick();
  controller->tick();
  EXPECT_EQ(controller->emptyTicks, 2);
  EXPECT_FALSE(fp.application.terminated);
  EXPECT_EQ(heartbeat()["time"], beatTime);
  controller->tick();
  EXPECT_TRUE(fp.application.terminated);
  EXPECT_FALSE(fp.storage.exists(".menubar-heartbeat.json"));
}

TEST_F(Tick, CreationIsPolledOnlyInTicksWithClients) {
  const struct {
    const char* name;
    bool client;      // the registered window shows the strip
    bool pastGrace;   // the grace period has ended
    bool controlOff;  // the control file disables the program
    bool polled;
  } cases[] = {
      {"a client connected", true, false, false, true},
      {"no client, in the grace period", false, false, false, false},
      {"no client, after the grace period", false, true, false, false},
      {"disabled before the clients are decided", true, false, true, false},
  };
  for (const auto& c : cases) {
    FakePlatform platform;
    platform.processes.alive.insert(pid);
    MenuController fresh(platform.services(), platform.storage.path(), "/usr/bin/code", -1, false);
    // A window offering creation; it is a client when it shows the strip.
    const auto writeWindow = [&] {
      Json record =
          windowRecord("w", pid, platform.clock.nowMs(), {{"/p/a", "a"}}, false, c.client);
      record["desktop"]["creation"] = {{"protocol", 1}, {"groups", Json::array()}};
      platform.storage.write("w.json", record.dump());
    };
    writeWindow();
    fresh.tick();
    // A request submitted in the form.
    fresh.showCreation();
    fresh.chooseParent("/p", false);
    ASSERT_NE(platform.ui.lastPopover(), nullptr) << c.name;
    platform.ui.lastPopover()->name.value = "x";
    platform.ui.lastPopover()->actions.submit();
    ASSERT_TRUE(platform.storage.exists(".menubar-create-w.json")) << c.name;
    if (c.controlOff) {
      platform.storage.write(".menubar-control.json", R"({"enabled":false,"time":0})");
    }
    // Ticks every ten seconds until the request has waited past its time (and, where asked,
    // past the grace period): polling gives it up and removes its file.
    for (int second = 10; second <= (c.pastGrace ? 70 : 40); second += 10) {
      platform.clock.advanceSec(10);
      writeWindow();
      fresh.tick();
    }
    EXPECT_EQ(!platform.storage.exists(".menubar-create-w.json"), c.polled) << c.name;
    EXPECT_EQ(platform.ui.lastPopover()->message.value ==
                  "Нет подтверждения. Проверьте каталог и окна VS Code перед повтором. Закройте "
                  "форму и откройте заново.",
              c.polled)
        << c.name;
  }
}

TEST_F(Tick, SleepOrClockJumpRestoresTheMenuBar) {
  start(false);
  controller->emptyTicks = 2;
  fp.clock.advanceSec(16);
  controller->tick();
  EXPECT_EQ(controller->clientsGraceUntil, fp.clock.nowMs() + 60000);
  EXPECT_EQ(controller->emptyTicks, 0);
  EXPECT_TRUE(controller->recoveryWork.has_value());
  EXPECT_EQ(controller->lastTick, fp.clock.nowMs());

  controller->emptyTicks = 1;
  fp.clock.advanceSec(-1);
  controller->tick();
  EXPECT_EQ(controller->emptyTicks, 0);
}

TEST_F(Tick, HeartbeatHasEveryKeyWithItsType) {
  start(true);
  controller->tick();
  const Json beat = heartbeat();
  const std::vector<std::pair<std::string, Json::value_t>> keys = {
      {"protocol", Json::value_t::number_unsigned},
      {"pid", Json::value_t::number_unsigned},
      {"time", Json::value_t::number_float},
      {"standalone", Json::value_t::boolean},
      {"connectedWindows", Json::value_t::number_unsigned},
      {"projects", Json::value_t::number_unsigned},
      {"statusItemVisible", Json::value_t::boolean},
      {"buttonWindowVisible", Json::value_t::boolean},
      {"buttonTitle", Json::value_t::string},
      {"buttonTitles", Json::value_t::array},
      {"statusItemCount", Json::value_t::number_unsigned},
      {"buttonFrame", Json::value_t::string},
      {"screen", Json::value_t::string},
      {"version", Json::value_t::string},
      {"launching", Json::value_t::boolean},
      {"lastClick", Json::value_t::object},
      {"lastSwitch", Json::value_t::object},
      {"windowDetection", Json::value_t::object},
  };
  EXPECT_EQ(beat.size(), keys.size());
  for (const auto& [key, type] : keys) {
    ASSERT_TRUE(beat.contains(key)) << key;
    EXPECT_EQ(beat[key].type(), type) << key;
  }
  EXPECT_EQ(beat["protocol"], 1);
  EXPECT_EQ(beat["pid"], fp.processes.ownPid());
  EXPECT_EQ(beat["statusItemCount"], 1);
  EXPECT_EQ(beat["buttonTitle"], "＋");
  EXPECT_EQ(beat["buttonTitles"], Json::array({"＋"}));
  EXPECT_EQ(beat["buttonFrame"], "{{1000, 0}, {200, 24}}");
  EXPECT_EQ(beat["screen"], "Fake-1");
  EXPECT_FALSE(beat["version"].get<std::string>().empty());
}

TEST_F(Tick, HeartbeatFallbacksWithoutAStatusItemOrButton) {
  fp.statusBar.itemsHaveButtons = false;
  start(true);
  // Before the first tick there is no status item.
  controller->writeHeartbeat();
  Json beat = heartbeat();
  EXPECT_EQ(beat["statusItemVisible"], false);
  EXPECT_EQ(beat["statusItemCount"], 0);
  EXPECT_EQ(beat["buttonTitle"], "");
  EXPECT_EQ(beat["buttonTitles"], Json::array());
  EXPECT_EQ(beat["buttonFrame"], "");
  EXPECT_EQ(beat["screen"], "");

  controller->tick();
  beat = heartbeat();
  EXPECT_EQ(beat["statusItemCount"], 1);
  EXPECT_EQ(beat["buttonTitles"], Json::array({""}));
  EXPECT_EQ(beat["buttonWindowVisible"], false);
}

}  // namespace
}  // namespace zumi
