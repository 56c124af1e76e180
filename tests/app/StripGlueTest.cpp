// The controller's strip operations on the fake platform: render, animateIcons, makeStatusItem.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "FakePlatform.h"
#include "app/MenuController.h"
#include "model/ShortLabels.h"
#include "strip/StripDescription.h"
#include "strip/StripLayout.h"

namespace zumi {
namespace {

using fake::FakePlatform;

const std::string kPositionKey = "NSStatusItem Preferred Position zumi.catalog.project-strip";

class StripGlue : public ::testing::Test {
 protected:
  StripGlue() : controller(fp.services(), fp.storage.path(), "/usr/bin/code", -1, true) {}

  // `count` projects with distinct names; the first `running` of them have a working agent.
  void showProjects(int count, int running) {
    controller.items.clear();
    for (int i = 0; i < count; ++i) {
      Item item;
      item.name = "project-" + std::to_string(100 + i);
      item.folder = "/p/" + item.name;
      item.status = i < running ? "running" : "idle";
      controller.items.push_back(item);
    }
  }
  fake::FakeButton& button() { return *fp.statusBar.button(); }
  Title layoutAt(double limit, long frame) {
    return layoutStrip(controller.items, controller.shortLabels(), fp.textMeasure, limit, false,
                       frame)
        .title;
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
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"first render", [&] { showProjects(3, 1); }},
      {"unchanged", [] {}},
      {"a project renamed", [&] { controller.items[1].name = "renamed"; }},
      {"an agent stops", [&] { controller.items[0].status = "waiting"; }},
      {"another drag key", [&] { fp.statusBar.dragKey = "Super"; }},
      {"another label length", [&] { controller.labelLength = 2; }},
      {"more projects", [&] { showProjects(5, 2); }},
      {"none", [&] { controller.items.clear(); }},
  };
  for (const auto& [step, change] : steps) {
    SCOPED_TRACE(step);
    change();
    controller.render();
    EXPECT_EQ(button().toolTip, stripToolTip(controller.items, fp.statusBar.dragKey));
    EXPECT_EQ(button().accessibilityLabel, stripAccessibilityLabel(controller.items));
    EXPECT_EQ(controller.shortLabels(), shortLabels(controller.items, controller.labelLength));
  }
}

TEST_F(StripGlue, WithoutAButtonRenderLeavesTheLayoutAndVisibilityAlone) {
  showProjects(3, 1);
  fp.statusBar.itemsHaveButtons = false;
  controller.segments = {Segment{"/kept", 0, 5}};
  controller.iconRanges = {IconRange{1, 1, "running"}};
  const std::vector<Segment> segments = controller.segments;
  const std::vector<IconRange> iconRanges = controller.iconRanges;
  controller.render();
  ASSERT_NE(fp.statusBar.current, nullptr);
  EXPECT_FALSE(fp.statusBar.current->visible);
  EXPECT_EQ(fp.statusBar.current->length, 0);
  EXPECT_EQ(controller.segments, segments);
  EXPECT_EQ(controller.iconRanges, iconRanges);
}

TEST_F(StripGlue, AnimationStepsTheSpinnersAndARenderDrawsTheFrameReached) {
  showProjects(3, 2);
  controller.render();
  const Title atRest = button().title();
  const int steps = 3;
  for (int step = 0; step < steps; ++step) controller.animateIcons();
  EXPECT_EQ(controller.animationFrame, steps);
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
    showProjects(3, c.running);
    fresh.items = controller.items;
    if (c.withStrip) fresh.render();
    const int titleSets = c.withStrip ? platform.statusBar.button()->titleSets : 0;
    const Title title = c.withStrip ? platform.statusBar.button()->title() : Title{};
    fresh.animateIcons();
    EXPECT_EQ(fresh.animationFrame, 0) << c.name;
    if (c.withStrip) {
      EXPECT_EQ(platform.statusBar.button()->titleSets, titleSets) << c.name;
      EXPECT_EQ(platform.statusBar.button()->title(), title) << c.name;
    }
  }
}

TEST_F(StripGlue, AStripWithoutAButtonIsNotAnimated) {
  showProjects(3, 2);
  fp.statusBar.itemsHaveButtons = false;
  controller.render();
  controller.iconRanges = {IconRange{0, 1, "running"}};
  controller.animateIcons();
  EXPECT_EQ(controller.animationFrame, 0);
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
