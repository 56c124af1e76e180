// The controller's strip operations on the fake platform: render, animateIcons, makeStatusItem.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "FakePlatform.h"
#include "RegistryFiles.h"
#include "app/MenuController.h"
#include "model/ShortLabels.h"
#include "strip/StripDescription.h"
#include "strip/StripLayout.h"

namespace zumi {
namespace {

using fake::FakePlatform;

const std::string kPositionKey = "NSStatusItem Preferred Position zumi.catalog.project-strip";

// Registers `count` projects with distinct names, one window each, in `platform`'s storage; the
// first `running` of them have a working agent. Returns the items the strip shows for them.
std::vector<Item> registerProjects(FakePlatform& platform, int count, int running) {
  platform.processes.alive.insert(getpid());
  std::vector<Item> items;
  for (int i = 0; i < count; ++i) {
    Item item;
    item.name = "project-" + std::to_string(100 + i);
    item.folder = "/p/" + item.name;
    item.status = i < running ? "running" : "idle";
    const std::string id = "w" + std::to_string(i);
    nlohmann::json record =
        fake::windowRecord(id, getpid(), platform.clock.nowMs(), {{item.folder, item.name}});
    record["agent"] = fake::agentRecord(item.status);
    item.target = record["target"];
    platform.storage.write(id + ".json", record.dump());
    items.push_back(item);
  }
  return items;
}

class StripGlue : public ::testing::Test {
 protected:
  StripGlue() : controller(fp.services(), fp.storage.path(), "/usr/bin/code", -1, true) {}

  // `count` projects, the first `running` of them with a working agent, shown by a tick.
  void showProjects(int count, int running) {
    items = registerProjects(fp, count, running);
    controller.tick();
  }
  fake::FakeButton& button() { return *fp.statusBar.button(); }
  // The title the strip shows for the projects at `limit` and spinner frame `frame`.
  Title layoutAt(double limit, long frame) {
    return layoutStrip(items, shortLabels(items, 4), fp.textMeasure, limit, false, frame).title;
  }

  // The frames the title's spinners are drawn at, left to right.
  static std::vector<long> spinnerFrames(const Title& title) {
    std::vector<long> frames;
    for (const TitleRun& run : title.runs) {
      if (const auto* icon = std::get_if<IconRun>(&run); icon && icon->status == "running") {
        frames.push_back(icon->frame);
      }
    }
    return frames;
  }

  FakePlatform fp;
  MenuController controller;
  std::vector<Item> items;
};

TEST_F(StripGlue, TheWidthLimitComesFromTheButtonsScreenElseTheMainScreenElseAFallback) {
  showProjects(60, 0);
  const double buttonScreen = 1000, mainScreen = 2000;
  const struct {
    const char* name;
    bool window;
    std::optional<double> windowScreen;
    std::optional<double> main;
    double limit;  // 0.55 × the screen's width − 65, at most 1135
  } cases[] = {
      {"the button's screen", true, buttonScreen, mainScreen, 485},
      {"the button's window on no screen", true, std::nullopt, mainScreen, 1035},
      {"no window for the button", false, std::nullopt, mainScreen, 1035},
      {"no screen at all", false, std::nullopt, std::nullopt, 727.0000000000001},
  };
  // The projects are too many for any of these limits, so each limit cuts the title elsewhere.
  ASSERT_NE(layoutAt(485, 0), layoutAt(1035, 0));
  ASSERT_NE(layoutAt(1035, 0), layoutAt(727.0000000000001, 0));
  for (const auto& c : cases) {
    controller.render();
    if (c.window) {
      button().stripWindow->screenWidth = c.windowScreen;
    } else {
      button().stripWindow.reset();
    }
    fp.statusBar.mainScreen = c.main;
    controller.render();
    EXPECT_EQ(button().title(), layoutAt(c.limit, 0)) << c.name;
  }
}

// The labels, tool tip and accessibility label a render keeps from the last one are always those
// a fresh computation gives: each change of what they depend on is seen at the next render.
TEST_F(StripGlue, RememberedDescriptionAndLabelsAreThoseOfAFreshComputation) {
  std::int64_t labelLength = 4;
  // Writes project `i`'s window again as `items` says.
  const auto rewrite = [&](std::size_t i) {
    const std::string id = "w" + std::to_string(i);
    nlohmann::json record =
        fake::windowRecord(id, getpid(), fp.clock.nowMs(), {{items[i].folder, items[i].name}});
    record["agent"] = fake::agentRecord(items[i].status);
    fp.storage.write(id + ".json", record.dump());
  };
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"first render", [&] { showProjects(3, 1); }},
      {"unchanged", [] {}},
      {"a project renamed",
       [&] {
         items[1].name = "project-101 renamed";
         rewrite(1);
       }},
      {"an agent stops",
       [&] {
         items[0].status = "waiting";
         rewrite(0);
       }},
      {"another drag key", [&] { fp.statusBar.dragKey = "Super"; }},
      {"another label length",
       [&] {
         labelLength = 2;
         fp.storage.write(".menubar-control.json", R"({"enabled":true,"time":0,"labelLength":2})");
       }},
      {"more projects", [&] { items = registerProjects(fp, 5, 2); }},
      {"none",
       [&] {
         // The windows stay, showing no project.
         for (std::size_t i = 0; i < items.size(); ++i) {
           const std::string id = "w" + std::to_string(i);
           fp.storage.write(id + ".json",
                            fake::windowRecord(id, getpid(), fp.clock.nowMs(), {}).dump());
         }
         items.clear();
       }},
  };
  for (const auto& [step, change] : steps) {
    SCOPED_TRACE(step);
    change();
    controller.tick();
    EXPECT_EQ(button().toolTip, stripToolTip(items, fp.statusBar.dragKey));
    EXPECT_EQ(button().accessibilityLabel, stripAccessibilityLabel(items));
    EXPECT_EQ(controller.shortLabels(), shortLabels(items, labelLength));
  }
}

TEST_F(StripGlue, WithoutAButtonRenderLeavesTheLayoutAndVisibilityAlone) {
  fp.statusBar.itemsHaveButtons = false;
  showProjects(3, 1);
  controller.render();
  ASSERT_NE(fp.statusBar.current, nullptr);
  EXPECT_FALSE(fp.statusBar.current->visible);
  EXPECT_EQ(fp.statusBar.current->length, 0);
  // No layout is worked out: nothing is measured.
  EXPECT_EQ(fp.textMeasure.measured, 0);
}

TEST_F(StripGlue, AnimationStepsTheSpinnersAndARenderDrawsTheFrameReached) {
  showProjects(3, 2);
  controller.render();
  const Title atRest = button().title();
  const int steps = 3;
  for (int step = 0; step < steps; ++step) controller.animateIcons();
  const Title stepped = button().title();
  EXPECT_NE(stepped, atRest);
  EXPECT_EQ(spinnerFrames(stepped), (std::vector<long>{steps, steps}));
  controller.render();
  EXPECT_EQ(spinnerFrames(button().title()), (std::vector<long>{steps, steps}));
}

TEST_F(StripGlue, AnimationDoesNothingWhenItHasNothingToMove) {
  const struct {
    const char* name;
    int running;
    bool reduceMotion;
    bool withStrip;
  } cases[] = {
      {"reduced motion", 2, true, true},
      {"no running agent", 0, false, true},
      {"no strip yet", 2, false, false},
  };
  for (const auto& c : cases) {
    FakePlatform platform;
    MenuController fresh(platform.services(), platform.storage.path(), "/usr/bin/code", -1, true);
    platform.workspace.reduceMotionSetting = c.reduceMotion;
    registerProjects(platform, 3, c.running);
    if (c.withStrip) fresh.tick();
    const int titleSets = c.withStrip ? platform.statusBar.button()->titleSets : 0;
    const Title title = c.withStrip ? platform.statusBar.button()->title() : Title{};
    fresh.animateIcons();
    if (c.withStrip) {
      EXPECT_EQ(platform.statusBar.button()->titleSets, titleSets) << c.name;
      EXPECT_EQ(platform.statusBar.button()->title(), title) << c.name;
    }
    // The frame stayed where it was: once two agents work and motion is allowed, the strip
    // draws their spinners at the first frame.
    platform.workspace.reduceMotionSetting = false;
    registerProjects(platform, 3, 2);
    fresh.tick();
    EXPECT_EQ(spinnerFrames(platform.statusBar.button()->title()), (std::vector<long>{0, 0}))
        << c.name;
  }
}

TEST_F(StripGlue, AStripWithoutAButtonIsNotAnimated) {
  fp.statusBar.itemsHaveButtons = false;
  showProjects(3, 2);
  controller.animateIcons();
  // Rebuilt with a button, the strip draws the spinners at the frame they were left at.
  fp.statusBar.itemsHaveButtons = true;
  controller.restoreMenuBar();
  fp.scheduler.advance(1.0);
  ASSERT_EQ(fp.statusBar.created, 2);
  EXPECT_EQ(spinnerFrames(button().title()), (std::vector<long>{0, 0}));
}

TEST_F(StripGlue, ThePositionIsSeededOnlyWhereNoneIsStored) {
  const struct {
    const char* name;
    std::optional<double> storedNumber;
    std::optional<std::string> storedOther;
    std::optional<double> expected;  // the number stored afterwards
  } cases[] = {
      {"nothing stored", std::nullopt, std::nullopt, 60},
      {"a number stored", 412, std::nullopt, 412},
      {"zero stored", 0, std::nullopt, 0},
      {"a text stored", std::nullopt, "left", std::nullopt},
      {"a truth value stored", std::nullopt, "true", std::nullopt},
  };
  for (const auto& c : cases) {
    fp.defaults.values.clear();
    fp.defaults.otherValues.clear();
    if (c.storedNumber) fp.defaults.values[kPositionKey] = *c.storedNumber;
    if (c.storedOther) fp.defaults.otherValues[kPositionKey] = *c.storedOther;
    const std::unique_ptr<StatusItem> item =
        controller.makeStatusItem("zumi.catalog.project-strip", 60);
    ASSERT_NE(item, nullptr) << c.name;
    if (c.expected) {
      EXPECT_EQ(fp.defaults.values.at(kPositionKey), *c.expected) << c.name;
    } else {
      EXPECT_FALSE(fp.defaults.values.contains(kPositionKey)) << c.name;
      EXPECT_EQ(fp.defaults.otherValues.at(kPositionKey), *c.storedOther) << c.name;
    }
  }
}

}  // namespace
}  // namespace zumi
