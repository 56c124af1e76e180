// The switch plan: whether a switch is attempted, which refusal applies, and what the launch does.
#include "interaction/OpenPlan.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "WindowEntries.h"
#include "interaction/SwitchMessages.h"

namespace zumi {
namespace {

using Json = nlohmann::json;

// Every fact in favour of the switch: a bound window, its folder on disk, VS Code running.
OpenFacts launchable() {
  // The target decodes to "/p/al pha" while the folder is "/p/alpha". The difference lets a test
  // see which of the two was used. Each test starts from these facts and spoils only what it is
  // about.
  return OpenFacts{
      .attemptId = "A1",
      .nowMs = 5000,
      .folder = "/p/alpha",
      .window = fake::windowEntry({.id = "w1", .pid = 77, .target = "file:///p/al%20pha"}),
      .targetExists = true,
      .executable = "/opt/code/code",
      .editorPid = 42,
      .trusted = true,
      .windowBound = true,
      .environment = {"HOME=/h", "VSCODE_IPC_HOOK_CLI=/s", "ELECTRON_RUN_AS_NODE=1", "X=1"},
  };
}

// `change` spoils the facts of launchable(). Where it spoils two, the expected refusal belongs to
// the one checked first.
struct RefusalCase {
  const char* name;
  std::function<void(OpenFacts&)> change;
  OpenRefusal expected;
  const char* stage;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

// The order is window, target, executable, running editor. The record keeps the attempt's id and
// folder and the stage reached. It has no editorPID or executable, even in EditorNotRunning, where
// the executable was found.
TEST_P(Refusals, FirstFailingFactDecides) {
  OpenFacts facts = launchable();
  GetParam().change(facts);
  const OpenPlan plan = planOpen(facts);
  ASSERT_TRUE(std::holds_alternative<OpenRefusal>(plan.action));
  EXPECT_EQ(std::get<OpenRefusal>(plan.action), GetParam().expected);
  EXPECT_EQ(plan.lastSwitch["stage"], GetParam().stage);
  EXPECT_EQ(plan.lastSwitch["id"], "A1");
  EXPECT_EQ(plan.lastSwitch["folder"], "/p/alpha");
  EXPECT_FALSE(plan.lastSwitch.contains("editorPID"));
  EXPECT_FALSE(plan.lastSwitch.contains("executable"));
}

INSTANTIATE_TEST_SUITE_P(
    OpenPlan, Refusals,
    ::testing::Values(RefusalCase{"NoRecordForTheFolder",
                                  [](OpenFacts& f) {
                                    // With no window there is also no target to check, so this
                                    // refusal has to come first. It asks for a tick and shows no
                                    // alert.
                                    f.window.reset();
                                    f.executable.reset();  // an earlier refusal wins
                                  },
                                  {.tickFirst = true},
                                  "window-not-found"},
                      RefusalCase{"UnsavedWorkspace",
                                  [](OpenFacts& f) {
                                    // An untitled workspace has no path that could be opened. The
                                    // missing editor shows that the target is judged before VS
                                    // Code is looked for.
                                    f.window->target = "untitled:Untitled-1";
                                    f.editorPid.reset();
                                  },
                                  {.alert = kUnsavedWorkspaceMessage},
                                  "validate-target"},
                      RefusalCase{"RemoteTarget",
                                  [](OpenFacts& f) { f.window->target = "vscode-remote://ssh/p"; },
                                  {.alert = kUnsavedWorkspaceMessage},
                                  "validate-target"},
                      RefusalCase{"TargetGone",
                                  [](OpenFacts& f) {
                                    // The executable is removed too, so this row fails if the
                                    // editor is resolved before the target is checked.
                                    f.targetExists = false;
                                    f.executable.reset();
                                  },
                                  {.alert = kTargetMissingMessage},
                                  "validate-target"},
                      RefusalCase{"NoExecutable",
                                  [](OpenFacts& f) {
                                    // Both editor facts are missing, and the missing executable
                                    // decides. It shares its stage with EditorNotRunning, so the
                                    // alert is what tells the two apart.
                                    f.executable.reset();
                                    f.editorPid.reset();
                                  },
                                  {.alert = kEditorNotFoundMessage},
                                  "resolve-editor"},
                      RefusalCase{"EditorNotRunning",
                                  [](OpenFacts& f) { f.editorPid.reset(); },
                                  {.tickFirst = true, .alert = kEditorClosedMessage},
                                  "resolve-editor"}),
    [](const ::testing::TestParamInfo<RefusalCase>& c) { return std::string(c.param.name); });

TEST(OpenPlan, LaunchAsksVsCodeForTheDecodedTargetInACleanEnvironment) {
  const OpenPlan plan = planOpen(launchable());
  ASSERT_TRUE(std::holds_alternative<OpenLaunch>(plan.action));
  const OpenLaunch& launch = std::get<OpenLaunch>(plan.action);
  // The decoded target is a single argument despite its space. The two editor variables are
  // removed and the others keep their order. ELECTRON_RUN_AS_NODE would make an Electron program
  // start as plain Node instead of opening a window.
  EXPECT_EQ(launch.child, (ChildSpec{.executable = "/opt/code/code",
                                     .arguments = {"--new-window", "/p/al pha"},
                                     .environment = {"HOME=/h", "X=1"}}));
  EXPECT_TRUE(launch.raiseBoundWindow);
  EXPECT_EQ(launch.axRestore, std::nullopt);
  // The record keeps the target in its encoded form, unlike the child's argument. windowPID comes
  // from the registry record and editorPID from the running application, hence 77 and 42.
  EXPECT_EQ(plan.lastSwitch, Json({{"id", "A1"},
                                   {"time", 5000.0},
                                   {"folder", "/p/alpha"},
                                   {"stage", "resolve-editor"},
                                   {"windowID", "w1"},
                                   {"windowPID", 77},
                                   {"target", "file:///p/al%20pha"},
                                   {"editorPID", 42},
                                   {"executable", "/opt/code/code"}}));
}

// All four combinations still launch; only raising the window depends on these facts. Trust is
// looked at first, so with neither fact the reason is "no-access" and not "not-mapped".
TEST(OpenPlan, WindowIsRaisedOnlyWhenTrustedAndBound) {
  struct Case {
    bool trusted;
    bool bound;
    bool raise;
    std::optional<std::string> axRestore;
  };
  for (const Case& c :
       {Case{true, true, true, std::nullopt}, Case{true, false, false, "not-mapped"},
        Case{false, true, false, "no-access"}, Case{false, false, false, "no-access"}}) {
    OpenFacts facts = launchable();
    facts.trusted = c.trusted;
    facts.windowBound = c.bound;
    const OpenPlan plan = planOpen(facts);
    ASSERT_TRUE(std::holds_alternative<OpenLaunch>(plan.action));
    const OpenLaunch& launch = std::get<OpenLaunch>(plan.action);
    EXPECT_EQ(launch.raiseBoundWindow, c.raise) << c.trusted << c.bound;
    EXPECT_EQ(launch.axRestore, c.axRestore) << c.trusted << c.bound;
  }
}

TEST(OpenIgnored, BusyThenThrottled) {
  // Minus infinity as the last switch makes the time since then infinite, so the first switch is
  // never throttled and needs no special case.
  constexpr double kNever = -std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    bool launching;
    double now;
    double lastOpen;
    std::optional<std::string> expected;
  };
  // The limit is inclusive: 5700 - 5000 = 700 is throttled and 701 is not. A clock set back gives
  // -1000, which must pass, or switching would stay blocked until the clock caught up. A running
  // child is reported as busy even when the throttle applies as well.
  const Case cases[] = {
      {"first switch", false, 5000, kNever, std::nullopt},
      {"a child runs", true, 5000, kNever, "busy"},
      {"busy before throttled", true, 5100, 5000, "busy"},
      {"within 0.7 s", false, 5700, 5000, "throttled"},
      {"after 0.7 s", false, 5701, 5000, std::nullopt},
      {"clock went back", false, 4000, 5000, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(openIgnored(c.launching, c.now, c.lastOpen), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace zumi
