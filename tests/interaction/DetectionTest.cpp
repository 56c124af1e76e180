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

// The number of names decides which route can bind the record: one name can be matched to a window
// title, several cannot. Tests about focus alone pass two. For focus to confirm, `time` has to
// grow between detections.
WindowEntry entry(std::string id, double time, const std::vector<std::string>& names,
                  bool focused) {
  return fake::windowEntry({.id = std::move(id),
                            .time = time,
                            .focused = focused,
                            .projects = fake::projectsNamed(names)});
}

// The helpers and windows are public because the lambdas of BrokenSequence change them from
// outside the class.
class Detection : public EditorFixture {
 public:
  States detect(const std::vector<WindowEntry>& windows) {
    return controller->minimizedStates(windows);
  }
  // The "windowDetection" record, as the heartbeat tells it.
  Json record() {
    // The heartbeat is written first so that the file read next tells of the latest detection and
    // not an earlier one.
    controller->writeHeartbeat();
    return heartbeat()["windowDetection"];
  }
  // Works only after a detection that got as far as the windows. Without the key the conversion
  // from null throws, so tests of an untrusted or closed editor compare the whole record instead.
  std::vector<std::string> mapped() { return record()["mappedWindowIDs"]; }
  // Makes `window` VS Code's focused window, not minimised.
  void focus(const AXElement& window) {
    ax.setFocusedWindow(kEditorPid, window);
    ax.setMinimized(window, false);
  }

  // Binds each registry id to its window the way the program does, by two detections that see
  // the record focused in the window; every id stays registered throughout. What was read to
  // get there is forgotten.
  void bind(const std::vector<std::pair<std::string, AXElement>>& bindings) {
    // An inactive editor would store no observation, so it is made active for the bindings and its
    // former state is put back afterwards. TitleBinding relies on that to stay inactive.
    const bool active = editor->active;
    editor->active = true;
    for (const auto& [id, element] : bindings) {
      for (int pass = 0; pass < 2; ++pass) {
        // Grows on each pass and across calls, because a repeated time does not confirm. Binding
        // two ids leaves it at 4, so a later test that wants a confirmation must use greater
        // times.
        ++bindTime;
        std::vector<WindowEntry> windows;
        for (const auto& binding : bindings) {
          // Two project names keep title matching out, and only the record being bound is focused,
          // since two focused records would cancel the observation.
          windows.push_back(
              entry(binding.first, bindTime, {"bind-x", "bind-y"}, binding.first == id));
        }
        focus(element);
        detect(windows);
      }
    }
    editor->active = active;
    ax.reads.clear();
  }

  FakeAccessibility& ax = fp.accessibility;
  double bindTime = 0;
  AXElement e1 = FakeAccessibility::window(1);
  AXElement e2 = FakeAccessibility::window(2);
  AXElement e3 = FakeAccessibility::window(3);
};

// Had the binding survived the untrusted detection, w1 would be mapped at time 30. Had only the
// observation from time 10 survived, 30 would confirm it. An empty list therefore rules out both.
TEST_F(Detection, UntrustedClearsEverything) {
  bind({{"w1", e1}});
  focus(e1);
  detect({entry("w1", 10, {"a"}, true)});  // an observation of w1 in e1
  // Cleared here so that the check for no reads covers the untrusted detection alone.
  ax.reads.clear();
  ax.trusted = false;
  EXPECT_TRUE(detect({entry("w1", 20, {"a"}, true)}).empty());
  EXPECT_EQ(record(), Json({{"accessibilityTrusted", false}}));
  EXPECT_TRUE(ax.reads.empty());
  // Neither the binding nor the observation is left: trusted again, one detection binds
  // nothing.
  ax.trusted = true;
  detect({entry("w1", 30, {"a"}, true)});
  EXPECT_EQ(mapped(), std::vector<std::string>{});
}

// w2 is unfocused and has two projects, so neither focus nor title can bind it anew, and its
// absence at the end shows that the binding was dropped. w1 needs one detection instead of two
// because its observation from time 10 is still there.
TEST_F(Detection, EditorNotRunningDropsBindingsButKeepsTheObservation) {
  bind({{"w1", e1}, {"w2", e2}});
  focus(e1);
  detect({entry("w1", 10, {"a"}, true), entry("w2", 10, {"b", "c"}, false)});  // observes w1
  editor->terminated = true;
  EXPECT_TRUE(detect({entry("w1", 20, {"a"}, true), entry("w2", 20, {"b", "c"}, false)}).empty());
  EXPECT_EQ(record(), Json({{"accessibilityTrusted", true}}));
  // With VS Code back, w2's binding is gone, and w1's observation confirms at once.
  editor->terminated = false;
  detect({entry("w1", 30, {"a"}, true), entry("w2", 30, {"b", "c"}, false)});
  EXPECT_EQ(mapped(), std::vector<std::string>{"w1"});
}

// The first detection stores w1 together with e1. The second sees the same pair at a later time,
// 200 after 100, and binds it. Until then w1 is listed as focused but has no state.
TEST_F(Detection, SteadyFocusWithGrowingTimeBindsAtTheSecondDetection) {
  focus(e1);
  ax.setWindows(kEditorPid, {e1});
  EXPECT_TRUE(detect({entry("w1", 100, {"a", "b"}, true)}).empty());
  EXPECT_EQ(record(), Json({{"accessibilityTrusted", true},
                            {"editorActive", true},
                            {"focusedRegistryIDs", {"w1"}},
                            {"mappedWindowIDs", Json::array()},
                            {"minimizedByWindowID", Json::object()}}));
  // The last timeout set must be the one on the application element, not on a window.
  EXPECT_EQ(ax.timeouts.back(), std::make_pair(FakeAccessibility::application(kEditorPid), 0.2));

  EXPECT_EQ(detect({entry("w1", 200, {"a", "b"}, true)}), (States{{"w1", false}}));
  EXPECT_EQ(mapped(), (std::vector<std::string>{"w1"}));
  EXPECT_EQ(record()["minimizedByWindowID"], Json({{"w1", false}}));

  // The binding stays and reports the window's state once it is minimised.
  ax.setMinimized(e1, true);
  // w1 is no longer focused here, so its state can only come through the binding.
  EXPECT_EQ(detect({entry("w1", 300, {"a", "b"}, false)}), (States{{"w1", true}}));
}

// Windows have to be compared by the platform's equality and not by token. Otherwise window 101
// would count as another window and the second detection would only start a new observation.
TEST_F(Detection, SameElementUnderAnotherTokenStillConfirms) {
  focus(e1);
  detect({entry("w1", 100, {"a", "b"}, true)});
  const AXElement sameWindow = FakeAccessibility::window(101);
  ax.alias(sameWindow, e1);
  ax.setFocusedWindow(kEditorPid, sameWindow);
  detect({entry("w1", 200, {"a", "b"}, true)});
  EXPECT_EQ(mapped(), (std::vector<std::string>{"w1"}));
}

// The first detection is at time 100 with w1 focused in e1. Each row then spoils one condition of
// the confirmation and leaves the others good.
struct BrokenSequence {
  const char* name;
  std::function<void(Detection&)> between;  // what changes before the second detection
  double secondTime;
  bool secondFocused;
  bool observationKept;  // whether the second detection stores an observation
  friend void PrintTo(const BrokenSequence& c, std::ostream* out) { *out << c.name; }
};

class FocusSequence : public Detection, public testing::WithParamInterface<BrokenSequence> {};

// Three detections tell a kept observation from a dropped one, which look alike after the second.
// With UnchangedTime the observation from 100 stands and 300 confirms it. With OtherWindow the
// second detection stores w1 in e2 at 200, and the third confirms that pair. In the other rows
// nothing is stored, so the third detection is a first one again and binds nothing.
TEST_P(FocusSequence, DoesNotBind) {
  const BrokenSequence& c = GetParam();
  focus(e1);
  detect({entry("w1", 100, {"a", "b"}, true), entry("w2", 100, {"c", "d"}, false)});
  c.between(*this);
  detect({entry("w1", c.secondTime, {"a", "b"}, true),
          entry("w2", c.secondTime, {"c", "d"}, c.secondFocused)});
  EXPECT_EQ(mapped(), std::vector<std::string>{});
  // An observation kept by the second detection is confirmed by a third that sees the same.
  editor->active = true;
  ax.setMinimized(e1, false);
  // Limited to the rows without an observation: in OtherWindow the stored one names e2, and going
  // back to e1 would start the sequence over.
  if (!c.observationKept) focus(e1);
  detect({entry("w1", 300, {"a", "b"}, true), entry("w2", 300, {"c", "d"}, false)});
  EXPECT_EQ(mapped(),
            c.observationKept ? std::vector<std::string>{"w1"} : std::vector<std::string>{});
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
                         // Here the read itself returns an error; in the next row it succeeds but
                         // gives a string. Both must count as having no focused window.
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

// The inactive detection at 200 forgets the observation from 100. If it were merely skipped, the
// detection at 300 would already bind w1.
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

// A window belongs to one record at a time, so confirming wB in e1 takes e1 from wA. wC keeps e2,
// which shows that only the contested binding moves.
TEST_F(Detection, ConfirmingAnotherRecordOnTheSameWindowMovesTheBinding) {
  bind({{"wA", e1}, {"wC", e2}});
  focus(e1);
  const auto windows = [](double time) {
    return std::vector<WindowEntry>{entry("wA", time, {"a", "x"}, false),
                                    entry("wB", time, {"b", "x"}, true),
                                    entry("wC", time, {"c", "x"}, false)};
  };
  detect(windows(100));
  detect(windows(200));
  EXPECT_EQ(mapped(), (std::vector<std::string>{"wB", "wC"}));
  // wB is e1: its state is e1's.
  ax.setMinimized(e1, true);
  EXPECT_EQ(detect(windows(300)), (States{{"wB", true}, {"wC", false}}));
}

// The counterpart of the test above: one id cannot hold two windows, so the newer confirmation
// replaces e2 by e1.
TEST_F(Detection, ConfirmationReplacesTheIdsBindingToAnotherWindow) {
  // The record's window was e2 once; now e1 is confirmed focused for it.
  bind({{"wB", e2}});
  focus(e1);
  ax.setWindows(kEditorPid, {e1, e2});
  detect({entry("wB", 100, {"b", "x"}, true)});
  detect({entry("wB", 200, {"b", "x"}, true)});
  ASSERT_EQ(mapped(), std::vector<std::string>{"wB"});
  // wB is e1 now: its state is e1's.
  ax.setMinimized(e1, true);
  // Opposite states make the answer tell the windows apart: true can only have been read from e1.
  ax.setMinimized(e2, false);
  EXPECT_EQ(detect({entry("wB", 300, {"b", "x"}, false)}), (States{{"wB", true}}));
}

// A binding lasts only while its id is among the records passed in. Leaving out "gone" removes it
// from both the states and the mapped ids, though e1 still exists.
TEST_F(Detection, BindingsOfVanishedRecordsArePruned) {
  bind({{"gone", e1}, {"w1", e2}});
  ax.setMinimized(e1, true);
  ax.setMinimized(e2, false);
  EXPECT_EQ(detect({entry("w1", 100, {"a", "b"}, false)}), (States{{"w1", false}}));
  EXPECT_EQ(mapped(), (std::vector<std::string>{"w1"}));
}

// Capitals sort before small letters, so "C" precedes "a". Neither the binding order b, C, a nor
// the record order b, a, C would give this result.
TEST_F(Detection, MappedIdsAreSortedByText) {
  bind({{"b", e1}, {"C", e2}, {"a", e3}});
  detect({entry("b", 1, {"x", "y"}, false), entry("a", 1, {"x", "y"}, false),
          entry("C", 1, {"x", "y"}, false)});
  EXPECT_EQ(mapped(), (std::vector<std::string>{"C", "a", "b"}));
}

// Two kinds of unreadable state are covered: an error for w1 and a value of the wrong type for w2.
// The string is no accessibility error, so lastAXError names the failure on e1.
TEST_F(Detection, UnreadableStateLeavesTheIdOutAndKeepsTheBinding) {
  bind({{"w1", e1}, {"w2", e2}});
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
    // The three titles show the project after an em dash, alone, and after a hyphen.
    ax.setTitle(e1, "main.cpp — alpha");
    ax.setTitle(e2, "beta");
    ax.setTitle(e3, "notes.md - gamma");
    for (const AXElement& e : {e1, e2, e3}) ax.setMinimized(e, false);
  }
};

// A title binds in a single detection, without the second look that focus needs. Only e3 is
// minimised, so w3 alone must report true.
TEST_F(TitleBinding, UniqueSingleProjectNamesBindToTheirWindow) {
  ax.setMinimized(e3, true);
  const States states = detect({entry("w1", 1, {"alpha"}, false), entry("w2", 1, {"beta"}, false),
                                entry("w3", 1, {"gamma"}, false)});
  EXPECT_EQ(states, (States{{"w1", false}, {"w2", false}, {"w3", true}}));
  EXPECT_EQ(record()["titleMappedIDs"], Json({"w1", "w2", "w3"}));
}

// A name has to be unique on both sides. "alpha" has one record but two windows, while "gamma" has
// one window but several records.
TEST_F(TitleBinding, AmbiguityLeavesRecordsUnbound) {
  ax.setTitle(e2, "readme — alpha");  // two windows match "alpha"
  detect({entry("w1", 1, {"alpha"}, false),
          entry("w2", 1, {"gamma"}, false),  // "gamma" shown by two records
          entry("w3", 1, {"gamma"}, false),
          entry("w4", 1, {"beta", "gamma"}, false)});  // several projects: never by title
  EXPECT_EQ(mapped(), std::vector<std::string>{});
  // With no title match the key is left out, unlike mappedWindowIDs, which stays as an empty
  // array.
  EXPECT_FALSE(record().contains("titleMappedIDs"));
}

// Both e1 and e2 have titles ending in "alpha", which would be ambiguous if e1 were not already
// taken by w9. Only e2 remains, so w1 binds to it.
TEST_F(TitleBinding, BoundWindowsAreNotOfferedAgain) {
  bind({{"w9", e1}});
  ax.setTitle(e2, "x — alpha");
  const std::vector<WindowEntry> windows = {entry("w9", 10, {"other", "x"}, false),
                                            entry("w1", 10, {"alpha"}, false)};
  detect(windows);
  EXPECT_EQ(record()["titleMappedIDs"], Json({"w1"}));
  // w1 is e2 and w9 is still e1: their states are those windows' states.
  ax.setMinimized(e2, true);
  EXPECT_EQ(detect(windows), (States{{"w1", true}, {"w9", false}}));
}

// bind clears the read log, so the counts cover this one detection. The window list and titles are
// needed only to place unbound records.
TEST_F(TitleBinding, NothingIsReadWhenEveryRecordIsBound) {
  bind({{"w1", e1}});
  detect({entry("w1", 10, {"alpha"}, false)});
  EXPECT_EQ(ax.readsOf(FakeAccessibility::application(kEditorPid), "AXWindows"), 0);
  EXPECT_EQ(ax.readsOf(e2, "AXTitle"), 0);
}

// The failed title of e1 must not end the scan, since w2's window comes later in the list.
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

// Asking for permission shows one prompt and must not start a detection by itself.
TEST_F(Detection, TrustPromptReadsNothing) {
  controller->enableWindowDetection();
  EXPECT_EQ(ax.prompts, 1);
  EXPECT_TRUE(ax.reads.empty());
}

}  // namespace
}  // namespace zumi
