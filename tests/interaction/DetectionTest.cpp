// Window detection on the fake platform: focus confirmation, title matching, the states read and
// the "windowDetection" record.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "WindowEntries.h"

namespace zumi {
namespace {

using fake::FakeAccessibility;
using Json = nlohmann::json;
using States = std::map<std::string, bool, TextLess>;

WindowEntry entry(std::string id, double time, const std::vector<std::string>& names,
                  bool focused) {
  return fake::windowEntry({.id = std::move(id),
                            .time = time,
                            .focused = focused,
                            .projects = fake::projectsNamed(names)});
}

class Detection : public EditorFixture {
 public:
  States detect(const std::vector<WindowEntry>& windows) {
    return controller->minimizedStates(windows);
  }
  const Json& record() { return controller->windowDetection; }
  std::vector<std::string> mapped() { return record()["mappedWindowIDs"]; }
  // Makes `window` VS Code's focused window, not minimised.
  void focus(const AXElement& window) {
    ax.setFocusedWindow(kEditorPid, window);
    ax.setMinimized(window, false);
  }

  FakeAccessibility& ax = fp.accessibility;
  AXElement e1 = FakeAccessibility::window(1);
  AXElement e2 = FakeAccessibility::window(2);
  AXElement e3 = FakeAccessibility::window(3);
};

TEST_F(Detection, UntrustedClearsEverything) {
  controller->nativeWindows["w1"] = e1;
  controller->focusCandidate = FocusCandidate{"w1", e1, 10};
  ax.trusted = false;
  EXPECT_TRUE(detect({entry("w1", 20, {"a"}, true)}).empty());
  EXPECT_EQ(record(), Json({{"accessibilityTrusted", false}}));
  EXPECT_TRUE(controller->nativeWindows.empty());
  EXPECT_FALSE(controller->focusCandidate);
  EXPECT_TRUE(ax.reads.empty());
}

TEST_F(Detection, EditorNotRunningDropsBindingsButKeepsTheObservation) {
  controller->nativeWindows["w1"] = e1;
  controller->focusCandidate = FocusCandidate{"w1", e1, 10};
  editor->terminated = true;
  EXPECT_TRUE(detect({entry("w1", 20, {"a"}, true)}).empty());
  EXPECT_EQ(record(), Json({{"accessibilityTrusted", true}}));
  EXPECT_TRUE(controller->nativeWindows.empty());
  ASSERT_TRUE(controller->focusCandidate);
  EXPECT_EQ(controller->focusCandidate->id, "w1");
}

TEST_F(Detection, SteadyFocusWithGrowingTimeBindsAtTheSecondDetection) {
  focus(e1);
  ax.setWindows(kEditorPid, {e1});
  EXPECT_TRUE(detect({entry("w1", 100, {"a", "b"}, true)}).empty());
  EXPECT_EQ(record(), Json({{"accessibilityTrusted", true},
                            {"editorActive", true},
                            {"focusedRegistryIDs", {"w1"}},
                            {"mappedWindowIDs", Json::array()},
                            {"minimizedByWindowID", Json::object()}}));
  EXPECT_EQ(ax.timeouts.back(), std::make_pair(FakeAccessibility::application(kEditorPid), 0.2));

  EXPECT_EQ(detect({entry("w1", 200, {"a", "b"}, true)}), (States{{"w1", false}}));
  EXPECT_EQ(mapped(), (std::vector<std::string>{"w1"}));
  EXPECT_EQ(record()["minimizedByWindowID"], Json({{"w1", false}}));

  // The binding stays and reports the window's state once it is minimised.
  ax.setMinimized(e1, true);
  EXPECT_EQ(detect({entry("w1", 300, {"a", "b"}, false)}), (States{{"w1", true}}));
}

TEST_F(Detection, SameElementUnderAnotherTokenStillConfirms) {
  focus(e1);
  detect({entry("w1", 100, {"a", "b"}, true)});
  const AXElement sameWindow = FakeAccessibility::window(101);
  ax.alias(sameWindow, e1);
  ax.setFocusedWindow(kEditorPid, sameWindow);
  detect({entry("w1", 200, {"a", "b"}, true)});
  EXPECT_EQ(mapped(), (std::vector<std::string>{"w1"}));
}

struct BrokenSequence {
  const char* name;
  std::function<void(Detection&)> between;  // what changes before the second detection
  double secondTime;
  bool secondFocused;
  bool observationKept;  // whether the second detection stores an observation
  friend void PrintTo(const BrokenSequence& c, std::ostream* out) { *out << c.name; }
};

class FocusSequence : public Detection, public testing::WithParamInterface<BrokenSequence> {};

TEST_P(FocusSequence, DoesNotBind) {
  const BrokenSequence& c = GetParam();
  focus(e1);
  detect({entry("w1", 100, {"a", "b"}, true), entry("w2", 100, {"c", "d"}, false)});
  c.between(*this);
  detect({entry("w1", c.secondTime, {"a", "b"}, true),
          entry("w2", c.secondTime, {"c", "d"}, c.secondFocused)});
  EXPECT_EQ(mapped(), std::vector<std::string>{});
  EXPECT_EQ(controller->focusCandidate.has_value(), c.observationKept);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FocusSequence,
    testing::Values(
        BrokenSequence{"UnchangedTime", [](Detection&) {}, 100, false, true},
        BrokenSequence{"OtherWindow", [](Detection& fixture) { fixture.focus(fixture.e2); }, 200,
                       false, true},
        BrokenSequence{"TwoFocusedRecords", [](Detection&) {}, 200, true, false},
        BrokenSequence{"EditorInactive", [](Detection& fixture) { fixture.editor->active = false; },
                       200, false, false},
        BrokenSequence{"FocusedWindowMinimised",
                       [](Detection& fixture) { fixture.ax.setMinimized(fixture.e1, true); }, 200,
                       false, false},
        BrokenSequence{"FocusedWindowUnreadable",
                       [](Detection& fixture) {
                         fixture.ax.fail(FakeAccessibility::application(EditorFixture::kEditorPid),
                                         "AXFocusedWindow", kAXErrorCannotComplete);
                       },
                       200, false, false},
        BrokenSequence{"FocusedWindowNotAnElement",
                       [](Detection& fixture) {
                         fixture.ax.set(FakeAccessibility::application(EditorFixture::kEditorPid),
                                        "AXFocusedWindow", std::string("window"));
                       },
                       200, false, false}),
    [](const testing::TestParamInfo<BrokenSequence>& c) { return std::string(c.param.name); });

TEST_F(Detection, BrokenSequenceMustStartAgain) {
  focus(e1);
  detect({entry("w1", 100, {"a", "b"}, true)});
  editor->active = false;
  detect({entry("w1", 200, {"a", "b"}, true)});
  editor->active = true;
  detect({entry("w1", 300, {"a", "b"}, true)});  // a new first observation
  EXPECT_EQ(mapped(), std::vector<std::string>{});
  detect({entry("w1", 400, {"a", "b"}, true)});
  EXPECT_EQ(mapped(), (std::vector<std::string>{"w1"}));
}

TEST_F(Detection, ConfirmingAnotherRecordOnTheSameWindowMovesTheBinding) {
  controller->nativeWindows["wA"] = e1;
  controller->nativeWindows["wC"] = e2;
  focus(e1);
  const auto windows = [](double time) {
    return std::vector<WindowEntry>{entry("wA", time, {"a", "x"}, false),
                                    entry("wB", time, {"b", "x"}, true),
                                    entry("wC", time, {"c", "x"}, false)};
  };
  detect(windows(100));
  detect(windows(200));
  EXPECT_EQ(mapped(), (std::vector<std::string>{"wB", "wC"}));
  EXPECT_TRUE(ax.equal(controller->nativeWindows.at("wB"), e1));
}

TEST_F(Detection, ConfirmationReplacesTheIdsBindingToAnotherWindow) {
  // The record's window was e2 once; now e1 is confirmed focused for it.
  controller->nativeWindows["wB"] = e2;
  focus(e1);
  ax.setWindows(kEditorPid, {e1, e2});
  detect({entry("wB", 100, {"b", "x"}, true)});
  detect({entry("wB", 200, {"b", "x"}, true)});
  ASSERT_EQ(controller->nativeWindows.size(), 1u);
  EXPECT_TRUE(ax.equal(controller->nativeWindows.at("wB"), e1));
}

TEST_F(Detection, BindingsOfVanishedRecordsArePruned) {
  controller->nativeWindows["gone"] = e1;
  controller->nativeWindows["w1"] = e2;
  ax.setMinimized(e1, true);
  ax.setMinimized(e2, false);
  EXPECT_EQ(detect({entry("w1", 100, {"a", "b"}, false)}), (States{{"w1", false}}));
  EXPECT_EQ(mapped(), (std::vector<std::string>{"w1"}));
}

TEST_F(Detection, MappedIdsAreSortedByText) {
  controller->nativeWindows["b"] = e1;
  controller->nativeWindows["C"] = e2;
  controller->nativeWindows["a"] = e3;
  detect({entry("b", 1, {"x", "y"}, false), entry("a", 1, {"x", "y"}, false),
          entry("C", 1, {"x", "y"}, false)});
  EXPECT_EQ(mapped(), (std::vector<std::string>{"C", "a", "b"}));
}

TEST_F(Detection, UnreadableStateLeavesTheIdOutAndKeepsTheBinding) {
  controller->nativeWindows["w1"] = e1;
  controller->nativeWindows["w2"] = e2;
  ax.fail(e1, "AXMinimized", kAXErrorInvalidUIElement);
  ax.set(e2, "AXMinimized", std::string("yes"));
  EXPECT_TRUE(
      detect({entry("w1", 1, {"x", "y"}, false), entry("w2", 1, {"x", "y"}, false)}).empty());
  EXPECT_EQ(record()["lastAXError"],
            Json({{"attribute", "AXMinimized"}, {"code", kAXErrorInvalidUIElement}}));
  EXPECT_EQ(mapped(), (std::vector<std::string>{"w1", "w2"}));
  EXPECT_EQ(record()["minimizedByWindowID"], Json::object());
}

class TitleBinding : public Detection {
 public:
  void SetUp() override {
    Detection::SetUp();
    editor->active = false;  // no focus confirmation in these cases
    ax.setWindows(kEditorPid, {e1, e2, e3});
    ax.setTitle(e1, "main.cpp — alpha");
    ax.setTitle(e2, "beta");
    ax.setTitle(e3, "notes.md - gamma");
    for (const AXElement& e : {e1, e2, e3}) ax.setMinimized(e, false);
  }
};

TEST_F(TitleBinding, UniqueSingleProjectNamesBindToTheirWindow) {
  ax.setMinimized(e3, true);
  const States states = detect({entry("w1", 1, {"alpha"}, false), entry("w2", 1, {"beta"}, false),
                                entry("w3", 1, {"gamma"}, false)});
  EXPECT_EQ(states, (States{{"w1", false}, {"w2", false}, {"w3", true}}));
  EXPECT_EQ(record()["titleMappedIDs"], Json({"w1", "w2", "w3"}));
  EXPECT_TRUE(ax.equal(controller->nativeWindows.at("w3"), e3));
}

TEST_F(TitleBinding, AmbiguityLeavesRecordsUnbound) {
  ax.setTitle(e2, "readme — alpha");  // two windows match "alpha"
  detect({entry("w1", 1, {"alpha"}, false),
          entry("w2", 1, {"gamma"}, false),  // "gamma" shown by two records
          entry("w3", 1, {"gamma"}, false),
          entry("w4", 1, {"beta", "gamma"}, false)});  // several projects: never by title
  EXPECT_EQ(mapped(), std::vector<std::string>{});
  EXPECT_FALSE(record().contains("titleMappedIDs"));
}

TEST_F(TitleBinding, BoundWindowsAreNotOfferedAgain) {
  controller->nativeWindows["w9"] = e1;
  ax.setTitle(e2, "x — alpha");
  detect({entry("w9", 1, {"other", "x"}, false), entry("w1", 1, {"alpha"}, false)});
  EXPECT_TRUE(ax.equal(controller->nativeWindows.at("w1"), e2));
  EXPECT_TRUE(ax.equal(controller->nativeWindows.at("w9"), e1));
  EXPECT_EQ(record()["titleMappedIDs"], Json({"w1"}));
}

TEST_F(TitleBinding, NothingIsReadWhenEveryRecordIsBound) {
  controller->nativeWindows["w1"] = e1;
  detect({entry("w1", 1, {"alpha"}, false)});
  EXPECT_EQ(ax.readsOf(FakeAccessibility::application(kEditorPid), "AXWindows"), 0);
  EXPECT_EQ(ax.readsOf(e2, "AXTitle"), 0);
}

TEST_F(TitleBinding, UnreadableTitleIsRecordedAndSkipped) {
  ax.fail(e1, "AXTitle", kAXErrorCannotComplete);
  detect({entry("w2", 1, {"beta"}, false)});
  EXPECT_EQ(record()["lastAXError"],
            Json({{"attribute", "AXTitle"}, {"code", kAXErrorCannotComplete}}));
  EXPECT_EQ(mapped(), (std::vector<std::string>{"w2"}));
}

TEST_F(TitleBinding, WindowListThatCannotBeReadBindsNothing) {
  ax.fail(FakeAccessibility::application(kEditorPid), "AXWindows", kAXErrorAPIDisabled);
  detect({entry("w2", 1, {"beta"}, false)});
  EXPECT_EQ(record()["lastAXError"],
            Json({{"attribute", "AXWindows"}, {"code", kAXErrorAPIDisabled}}));
  EXPECT_EQ(mapped(), std::vector<std::string>{});
}

TEST_F(Detection, TrustPromptReadsNothing) {
  controller->enableWindowDetection();
  EXPECT_EQ(ax.prompts, 1);
  EXPECT_TRUE(ax.reads.empty());
}

}  // namespace
}  // namespace zumi
