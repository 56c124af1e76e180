// The tick on the fake platform: clients, label length, items, the grace period and quitting.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include <nlohmann/json.hpp>

#include "FakePlatform.h"
#include "RegistryFiles.h"
#include "app/MenuController.h"
#include "interaction/ProjectsMenu.h"
#include "model/ShortLabels.h"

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
  // The projects as the menu lists them.
  std::vector<MenuRow> projectRows() {
    std::vector<MenuRow> rows;
    for (const MenuRow& row : controller->menuForProjects().rows) {
      if (row.action == MenuAction::menuClicked) rows.push_back(row);
    }
    return rows;
  }
  // The menu's title of a project named `name` with the agent status `status`.
  static std::string title(const std::string& name, const std::string& status) {
    return projectMenuTitle(Item{.name = name, .status = status});
  }
  // Ticks every ten seconds, each window record written afresh, until the grace period is
  // almost over: 50 s after the start, with no gap long enough to count as sleep.
  void tickThroughGrace(const std::function<void()>& refresh = [] {}) {
    for (int step = 0; step < 5; ++step) {
      fp.clock.advanceSec(10);
      refresh();
      controller->tick();
    }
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
  EXPECT_TRUE(projectRows().empty());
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
    const auto refresh = [&] {
      other.storage.write(
          "w.json",
          windowRecord("w", pid, other.clock.nowMs(), {{"/p/a", "a"}}, false, c.menuBar).dump());
    };
    // Ticks every ten seconds through the grace period.
    for (int step = 0; step < 5; ++step) {
      other.clock.advanceSec(10);
      refresh();
      ctl.tick();
    }
    std::filesystem::remove(other.storage.file(".menubar-heartbeat.json"));
    // Past the grace period, a client-less tick counts towards quitting and writes nothing.
    other.clock.advanceSec(11);
    refresh();
    ctl.tick();
    EXPECT_EQ(other.storage.exists(".menubar-heartbeat.json"), c.active);
    EXPECT_EQ(ctl.menuForProjects().rows.at(0).title, "Подключено окон VS Code: 1");
    // It was the first to count: the third ends the program.
    ctl.tick();
    EXPECT_FALSE(other.application.terminated);
    ctl.tick();
    EXPECT_EQ(other.application.terminated, !c.active);
  }
}

TEST_F(Tick, StandaloneStartWithoutWindowsKeepsRenderingAndNeverQuits) {
  start(true);
  for (int i = 0; i < 60; ++i) {
    fp.clock.advanceSec(2);
    controller->tick();
  }
  EXPECT_FALSE(fp.application.terminated);
  EXPECT_TRUE(projectRows().empty());
  const Json beat = heartbeat();
  EXPECT_EQ(beat["statusItemCount"], 1);
  EXPECT_EQ(beat["standalone"], true);
  EXPECT_EQ(beat["projects"], 0);
}

TEST_F(Tick, StripWindowOrEnabledControlEndsStandaloneForGood) {
  start(true);
  put("w1", window("w1", {{"/p/a", "a"}}));
  controller->tick();
  EXPECT_EQ(heartbeat()["standalone"], false);
  fp.storage.write("w1.json", "");
  fp.clock.advanceSec(2);
  controller->tick();
  EXPECT_EQ(heartbeat()["standalone"], false);
}

TEST_F(Tick, LabelLengthComesFromControlThenNewestStripWindow) {
  start(false);
  // Names long enough that every length from 2 to 12 shortens them differently.
  const std::string alpha = "Alphabetical order of things", beta = "Betatron accelerator design";
  const std::vector<Item> shown = {Item{.folder = "/p/a", .name = alpha},
                                   Item{.folder = "/p/b", .name = beta}};
  // Whether the strip shows the labels of length `length`.
  const auto labelsOfLength = [&](std::int64_t length) {
    const std::string strip = heartbeat()["buttonTitle"];
    for (const auto& [folder, label] : shortLabels(shown, length)) {
      if (strip.find(label + " ") == std::string::npos && !strip.ends_with(label)) {
        return false;
      }
    }
    return true;
  };
  ASSERT_NE(shortLabels(shown, 2), shortLabels(shown, 12));
  ASSERT_NE(shortLabels(shown, 2), shortLabels(shown, 4));
  Json older = window("a", {{"/p/a", alpha}}, false, true, 5000);
  older["desktop"]["labelLength"] = 9;
  Json newer = window("b", {{"/p/b", beta}}, false, true, 1000);
  newer["desktop"]["labelLength"] = 0;
  put("a", older);
  put("b", newer);
  controller->tick();
  EXPECT_TRUE(labelsOfLength(2));

  control({{"enabled", true}, {"time", 0}, {"labelLength", 40}});
  fp.clock.advanceSec(2);
  controller->tick();
  EXPECT_TRUE(labelsOfLength(12));

  control({{"enabled", true}, {"time", 0}, {"labelLength", 1}});
  fp.clock.advanceSec(2);
  controller->tick();
  EXPECT_TRUE(labelsOfLength(2));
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
  const std::vector<MenuRow> rows = projectRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].representedObject, "/p/api");
  EXPECT_EQ(rows[0].title, title("API main", "running"));
  EXPECT_TRUE(rows[0].checked);                              // focused
  EXPECT_EQ(rows[1].title, title("project 9", "none"));      // the agent works in another folder
  EXPECT_EQ(rows[2].title, title("Project 10", "waiting"));  // the window's agent covers every
                                                             // project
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
    const std::vector<MenuRow> rows = projectRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].title, title("a", expected)) << "age " << ageMs;
  }
}

TEST_F(Tick, GracePeriodShowsPreviousItemsAsUnknownThenQuitsOnTheThirdEmptyTick) {
  start(false);
  Json record = window("w", {{"/p/a", "a"}}, true);
  record["agent"] = fake::agentRecord("running");
  put("w", record);
  controller->tick();
  ASSERT_EQ(projectRows().size(), 1u);
  fp.storage.write("w.json", "gone");

  fp.clock.advanceSec(2);
  controller->tick();
  std::vector<MenuRow> rows = projectRows();
  ASSERT_EQ(rows.size(), 1u);
  // Unknown, not focused, and no longer known to be minimised or not.
  EXPECT_EQ(rows[0].title, title("a", "unknown"));
  EXPECT_FALSE(rows[0].checked);
  EXPECT_EQ(heartbeat()["time"], fp.clock.nowMs());

  // The grace period's ticks show the items and write the heartbeat, and count for nothing.
  tickThroughGrace();
  const double beatTime = heartbeat()["time"];
  EXPECT_EQ(beatTime, fp.clock.nowMs());

  // Past the grace period: two empty ticks only count, the third ends the program.
  fp.clock.advanceSec(8);  // 60 s after the start, when the grace period ends
  controller->tick();
  controller->tick();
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
  controller->tick();
  ASSERT_EQ(fp.statusBar.created, 1);
  // Past the grace period, two client-less ticks have counted towards quitting.
  tickThroughGrace();
  fp.clock.advanceSec(10);
  controller->tick();
  fp.clock.advanceSec(2);
  controller->tick();
  ASSERT_FALSE(fp.application.terminated);

  // A gap of 16 s: the menu bar is restored, and the grace period starts again.
  fp.clock.advanceSec(16);
  const double jump = fp.clock.nowMs();
  controller->tick();
  EXPECT_EQ(heartbeat()["time"], jump);  // a tick in the grace period
  fp.scheduler.advance(1.0);
  EXPECT_EQ(fp.statusBar.removed, 1);
  EXPECT_EQ(fp.statusBar.created, 2);
  // The count started again too, and each tick notes its time: ticks 10 s apart are no jump.
  for (double at = jump + 11000; at <= jump + 59000; at = std::min(at + 10000, jump + 59000)) {
    fp.clock.set(at);
    controller->tick();
    if (at == jump + 59000) break;
  }
  EXPECT_EQ(heartbeat()["time"], jump + 59000);
  fp.clock.set(jump + 60000);
  controller->tick();
  controller->tick();
  EXPECT_FALSE(fp.application.terminated);
  EXPECT_EQ(heartbeat()["time"], jump + 59000);
  fp.scheduler.advance(1.0);
  EXPECT_EQ(fp.statusBar.removed, 1);

  // The clock going back restores it as well, and the count starts again.
  fp.clock.set(jump + 59999);  // before the last tick
  controller->tick();
  EXPECT_FALSE(fp.application.terminated);
  fp.scheduler.advance(1.0);
  EXPECT_EQ(fp.statusBar.removed, 2);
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
