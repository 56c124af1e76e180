// Window switching on the fake platform: every stage of openProject, the child process, its
// completion and the follow-up check, and the clicks and menu choices that lead there.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <regex>
#include <string>
#include <variant>
#include <vector>

#include "EditorFixture.h"
#include "interaction/SwitchMessages.h"

namespace zumi {
namespace {

using fake::FakeAccessibility;
using Json = nlohmann::json;

// The members are public because the arrange functions of RefusalCase are plain lambdas outside
// the class and reach them through a Switching reference.
class Switching : public EditorFixture {
 public:
  // The base SetUp has to run first, since the folders and the record are made with its helpers.
  // Every test starts with one window, w1, that lists alpha; beta exists as a folder but belongs
  // to no window yet.
  void SetUp() override {
    EditorFixture::SetUp();
    alpha = folder("alpha");
    beta = folder("beta");
    put("w1", record("w1", {{alpha, "alpha"}}));
  }
  // The switch and click records as the extension reads them in the heartbeat.
  Json lastSwitch() { return heartbeat()["lastSwitch"]; }
  Json lastClick() { return heartbeat()["lastClick"]; }
  std::string stage() { return lastSwitch().value("stage", "<none>"); }

  std::string alpha, beta;
};

// Follows one request through to the running child: the arguments, the cleaned environment, and
// the record that gathers keys from each step. The start time is taken before the call, as the
// record and the throttle are both measured against it.
TEST_F(Switching, StartsTheEditorWithTheWindowsTarget) {
  fp.processes.variables = {"HOME=/home/u", "VSCODE_IPC_HOOK_CLI=/run/vscode.sock",
                            "ELECTRON_RUN_AS_NODE=1", "LANG=ru_RU.UTF-8"};
  const double start = fp.clock.nowMs();
  controller->openProject(alpha);

  ASSERT_EQ(fp.processes.startedSpecs.size(), 1u);
  const ChildSpec& spec = fp.processes.startedSpecs[0];
  EXPECT_EQ(spec.executable, executable);
  EXPECT_EQ(spec.arguments, (std::vector<std::string>{"--new-window", alpha}));
  EXPECT_EQ(spec.environment, (std::vector<std::string>{"HOME=/home/u", "LANG=ru_RU.UTF-8"}));

  const Json record = lastSwitch();
  // Ids must be UUID text in upper-case hex, with groups of 8, 4, 4, 4 and 12 digits.
  EXPECT_TRUE(
      std::regex_match(record.value("id", ""),
                       std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}")));
  EXPECT_EQ(record["time"], start);
  EXPECT_EQ(record["folder"], alpha);
  EXPECT_EQ(record["stage"], "process-running");
  EXPECT_EQ(record["windowID"], "w1");
  EXPECT_EQ(record["windowPID"], pid);
  EXPECT_EQ(record["target"], "file://" + alpha);
  EXPECT_EQ(record["editorPID"], kEditorPid);
  // No tick has bound w1 to an accessibility window, so there is nothing to restore, and the
  // record says so without stopping the switch.
  EXPECT_EQ(record["axRestore"], "not-mapped");
  EXPECT_EQ(record["executable"], executable);
  EXPECT_EQ(record["processPID"], fp.processes.children[0].pid);
  EXPECT_EQ(heartbeat()["launching"], true);
  EXPECT_TRUE(fp.ui.alerts.empty());

  // The throttle counts from this start.
  fp.processes.finishLast(0);
  // The child has already exited, so the running-child check cannot be what refuses the request.
  // At 700 ms it is throttled; at 701 ms it goes through, and the click record carries no
  // "ignored" key.
  fp.clock.set(start + 700);
  controller->openRequested(alpha);
  EXPECT_EQ(lastClick()["ignored"], "throttled");
  fp.clock.set(start + 701);
  controller->openRequested(alpha);
  EXPECT_FALSE(lastClick().contains("ignored"));
}

TEST_F(Switching, SuccessfulExitActivatesTheEditorAndChecksBackThreeSecondsLater) {
  controller->openProject(alpha);
  // The editor is put in the background and hidden after the start, so that both the unhide and
  // the activation have something to do when the child exits.
  editor->active = false;
  editor->hidden = true;
  fp.clock.advanceSec(0.4);
  fp.processes.finishLast(0);

  EXPECT_EQ(heartbeat()["launching"], false);
  EXPECT_EQ(stage(), "activation-requested");
  EXPECT_EQ(lastSwitch()["exitCode"], 0);
  EXPECT_EQ(lastSwitch()["exitTime"], fp.clock.nowMs());
  EXPECT_EQ(lastSwitch()["unhideAccepted"], true);
  EXPECT_EQ(lastSwitch()["activationAccepted"], true);
  EXPECT_EQ(editor->unhides, 1);
  EXPECT_EQ(editor->activations, 1);
  // The follow-up adds its keys later, so the record is still without checkedAt at this point.
  EXPECT_FALSE(lastSwitch().contains("checkedAt"));
  EXPECT_EQ(heartbeat()["lastSwitch"]["stage"], "activation-requested");

  // The record changes to focused between the exit and the check, so the values expected below
  // show that the follow-up reads the windows anew and does not reuse those of the start.
  put("w1", record("w1", {{alpha, "alpha"}}, true));
  fp.scheduler.advance(2.9);
  EXPECT_FALSE(lastSwitch().contains("checkedAt"));
  fp.scheduler.advance(0.1);
  EXPECT_EQ(lastSwitch()["windowStillRegistered"], true);
  EXPECT_EQ(lastSwitch()["selectedWindowFocused"], true);
  EXPECT_EQ(lastSwitch()["editorActive"], true);
  EXPECT_EQ(lastSwitch()["editorHidden"], false);
  EXPECT_EQ(lastSwitch()["checkedAt"], fp.clock.nowMs());
  EXPECT_EQ(heartbeat()["lastSwitch"]["checkedAt"], fp.clock.nowMs());
  EXPECT_TRUE(fp.ui.alerts.empty());
}

// The record is removed after the exit, and the check must report the window as gone; the window
// it looks for is the one remembered by the attempt.
TEST_F(Switching, FollowUpFindsTheWindowGone) {
  controller->openProject(alpha);
  fp.processes.finishLast(0);
  remove("w1");
  fp.scheduler.advance(3.0);
  EXPECT_EQ(lastSwitch()["windowStillRegistered"], false);
  EXPECT_EQ(lastSwitch()["selectedWindowFocused"], false);
}

TEST_F(Switching, FailedExitIsReportedAndNothingIsActivated) {
  controller->openProject(alpha);
  Json heartbeatDuringAlert;
  // The heartbeat is captured while the alert is up, which shows that the exit code and the end of
  // launching are written before the user sees the message, not after it is dismissed.
  fp.ui.duringAlert = [&] { heartbeatDuringAlert = heartbeat(); };
  fp.processes.finishLast(1);

  EXPECT_EQ(fp.ui.alerts,
            (std::vector<std::string>{"Не удалось переключить окно VS Code (код 1)."}));
  EXPECT_EQ(heartbeatDuringAlert["lastSwitch"]["exitCode"], 1);
  EXPECT_EQ(heartbeatDuringAlert["launching"], false);
  EXPECT_EQ(stage(), "process-exited");
  EXPECT_EQ(lastSwitch()["exitCode"], 1);
  EXPECT_FALSE(lastSwitch().contains("activationAccepted"));
  EXPECT_EQ(editor->activations, 0);
  EXPECT_EQ(heartbeat()["launching"], false);

  // The follow-up is scheduled after a failed exit as well.
  fp.scheduler.advance(3.0);
  EXPECT_EQ(lastSwitch()["windowStillRegistered"], true);
}

// The editor is alive when the child starts and gone when it exits. The stage then stays at
// "process-exited", neither unhide nor activation is tried, and the follow-up still completes the
// record.
TEST_F(Switching, EditorThatEndedMeanwhileIsNotActivated) {
  controller->openProject(alpha);
  editor->terminated = true;
  fp.processes.finishLast(0);
  EXPECT_EQ(stage(), "process-exited");
  EXPECT_EQ(editor->unhides, 0);
  EXPECT_EQ(editor->activations, 0);
  EXPECT_FALSE(lastSwitch().contains("unhideAccepted"));
  fp.scheduler.advance(3.0);
  EXPECT_TRUE(lastSwitch().contains("checkedAt"));
}

TEST_F(Switching, RequestsWhileTheChildRunsAreIgnoredAsBusy) {
  controller->openProject(alpha);
  const Json first = lastSwitch();
  // Five seconds is well past the throttle, so "busy" can come only from the child that is still
  // running. The ignored request marks the click record and leaves the switch record as it was.
  fp.clock.advanceSec(5);
  controller->openRequested(alpha);
  EXPECT_EQ(lastClick()["ignored"], "busy");
  EXPECT_EQ(lastSwitch(), first);
  EXPECT_EQ(fp.processes.startedSpecs.size(), 1u);
}

// The child exits 0.2 s after the start, which separates the two possible origins. The last
// request comes 0.701 s after the start but only 0.501 s after the exit, so it would be held back
// if the throttle counted from the exit.
TEST_F(Switching, ThrottleCountsFromTheLastStart) {
  controller->openProject(alpha);
  fp.clock.advanceSec(0.2);
  fp.processes.finishLast(0);
  const Json afterExit = lastSwitch();

  fp.clock.advanceSec(0.5);  // exactly 0.7 s after the start
  controller->openRequested(alpha);
  EXPECT_EQ(lastClick()["ignored"], "throttled");
  EXPECT_EQ(lastSwitch(), afterExit);

  fp.clock.advanceSec(0.001);
  controller->openProject(alpha);
  EXPECT_EQ(fp.processes.startedSpecs.size(), 2u);
  // The new attempt gets its own id, which is what lets a late follow-up tell the attempts apart.
  EXPECT_NE(lastSwitch()["id"], afterExit["id"]);
}

// The first follow-up is due 3 s after the first exit. The second attempt begins at 1 s, and
// moving on 2.5 s reaches 3.5 s, so the old check fires while the record already belongs to the
// newer attempt. Without the id comparison it would write its results there.
TEST_F(Switching, NewerAttemptIsLeftAloneByTheOlderFollowUp) {
  controller->openProject(alpha);
  fp.processes.finishLast(0);
  fp.scheduler.advance(1.0);
  controller->openProject(alpha);
  const Json second = lastSwitch();
  fp.scheduler.advance(2.5);  // the first attempt's follow-up falls due
  EXPECT_EQ(lastSwitch(), second);
}

TEST_F(Switching, FocusedRecordIsChosen) {
  // w2 lists alpha second, and its target is its first folder, beta. The editor is therefore
  // started with beta although alpha was asked for: what gets opened is the target of the chosen
  // window, not the requested folder.
  put("w2", record("w2", {{beta, "beta"}, {alpha, "alpha"}}, true));
  controller->openProject(alpha);
  EXPECT_EQ(lastSwitch()["windowID"], "w2");
  EXPECT_EQ(lastSwitch()["target"], "file://" + beta);
  EXPECT_EQ(fp.processes.startedSpecs.at(0).arguments.at(1), beta);
}

TEST_F(Switching, FolderNoWindowListsRunsATickWithoutAlert) {
  Json agentOnly = record("w2", {{beta, "beta"}});
  // Gamma is known only as the folder of w2's agent, which does not make it a folder of that
  // window.
  agentOnly["agent"] = {{"status", "running"}, {"folder", root + "/projects/gamma"}};
  put("w2", agentOnly);
  controller->openProject(root + "/projects/gamma");
  EXPECT_EQ(stage(), "window-not-found");
  EXPECT_FALSE(lastSwitch().contains("windowID"));
  // The two projects are alpha and beta; the agent's folder adds none.
  EXPECT_EQ(heartbeat()["projects"], 2);  // the tick has run
  EXPECT_TRUE(fp.ui.alerts.empty());
  EXPECT_TRUE(fp.processes.startedSpecs.empty());
  EXPECT_EQ(heartbeat()["lastSwitch"]["stage"], "window-not-found");

  controller->openProject(alpha);  // a failed attempt does not count towards the throttle
  EXPECT_EQ(fp.processes.startedSpecs.size(), 1u);
}

// One way for a switch to be refused: arrange spoils the fixture just before the request, and
// alert and stage are what the user and the record must then show.
struct RefusalCase {
  const char* name;
  std::function<void(Switching&)> arrange;
  const char* alert;
  const char* stage;
  friend void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }
};

// Switching already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class SwitchRefusal : public Switching, public testing::WithParamInterface<RefusalCase> {};

TEST_P(SwitchRefusal, AlertsAndStartsNothing) {
  GetParam().arrange(*this);
  controller->openProject(alpha);
  EXPECT_EQ(fp.ui.alerts, (std::vector<std::string>{GetParam().alert}));
  EXPECT_EQ(stage(), GetParam().stage);
  EXPECT_TRUE(fp.processes.startedSpecs.empty());
  EXPECT_EQ(heartbeat()["launching"], false);
  EXPECT_EQ(heartbeat()["lastSwitch"]["stage"], GetParam().stage);
  // The editor's pid is recorded only once the editor has been resolved, so a refusal at either
  // stage leaves the key out.
  EXPECT_FALSE(lastSwitch().contains("editorPID"));

  // A refusal does not count towards the throttle: asked again at once, the switch is refused
  // again rather than ignored.
  controller->openRequested(alpha);
  EXPECT_FALSE(lastClick().contains("ignored"));
  // The second alert proves that the repeated request went through the whole check again.
  EXPECT_EQ(fp.ui.alerts.size(), 2u);
}

// The cases follow the order of the checks, the target first and then the editor. In each of them
// w1 still lists alpha, so the window is found and the refusal comes from the step named in the
// case.
INSTANTIATE_TEST_SUITE_P(
    Stages, SwitchRefusal,
    testing::Values(RefusalCase{"UntitledWorkspace",
                                [](Switching& fixture) {
                                  Json json = fixture.record("w1", {{fixture.alpha, "alpha"}});
                                  json["target"] = "untitled:Untitled-1";
                                  fixture.put("w1", json);
                                },
                                kUnsavedWorkspaceMessage, "validate-target"},
                    RefusalCase{"TargetGone",
                                [](Switching& fixture) {
                                  Json json = fixture.record("w1", {{fixture.alpha, "alpha"}});
                                  // The project folder alpha still exists; it is the target that
                                  // points to a directory that was never made.
                                  json["target"] = "file://" + fixture.root + "/projects/deleted";
                                  fixture.put("w1", json);
                                },
                                kTargetMissingMessage, "validate-target"},
                    RefusalCase{"LauncherOutsideAnyBundle",
                                [](Switching& fixture) {
                                  // The launcher is a real file, so the refusal comes from its
                                  // place outside a known bundle and not from its absence.
                                  EditorFixture::writeFile(fixture.root + "/elsewhere/code");
                                  fixture.startWithLauncher(fixture.root + "/elsewhere/code");
                                },
                                kEditorNotFoundMessage, "resolve-editor"},
                    RefusalCase{"BundleWithoutExecutable",
                                [](Switching& fixture) { fixture.fp.bundles.executables.clear(); },
                                kEditorNotFoundMessage, "resolve-editor"},
                    RefusalCase{"ExecutableNotExecutable",
                                [](Switching& fixture) {
                                  // The file stays in place with read and write permission but
                                  // without execute, which shows that existence alone is not
                                  // enough.
                                  std::filesystem::permissions(
                                      fixture.executable, std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::owner_write);
                                },
                                kEditorNotFoundMessage, "resolve-editor"},
                    RefusalCase{"EditorNotRunning",
                                [](Switching& fixture) { fixture.editor->terminated = true; },
                                kEditorClosedMessage, "resolve-editor"}),
    [](const testing::TestParamInfo<RefusalCase>& c) { return std::string(c.param.name); });

TEST_F(Switching, ClosedEditorIsReportedAfterATick) {
  fp.workspace.applications.clear();
  bool tickedBeforeAlert = false;
  // The flag starts false and is set only inside the alert, so the test also fails if no alert
  // appears. The file is checked for before it is read, and a count of one project shows that the
  // tick has already taken w1 in.
  fp.ui.duringAlert = [&] {
    tickedBeforeAlert =
        fp.storage.exists(".menubar-heartbeat.json") && heartbeat()["projects"] == 1;
  };
  controller->openProject(alpha);
  EXPECT_EQ(fp.ui.alerts, (std::vector<std::string>{kEditorClosedMessage}));
  EXPECT_TRUE(tickedBeforeAlert);
}

// The remembered listing has not seen the editor yet (it appeared by exec): the switch is decided
// on a look at every process, and goes ahead.
TEST_F(Switching, AnEditorOnlyAFreshListingSeesIsSwitchedTo) {
  // The fresh listing gets the editor before the remembered one is emptied, so the two disagree
  // from here on.
  fp.workspace.applicationsAfresh = fp.workspace.applications;
  fp.workspace.applications.clear();
  controller->openProject(alpha);
  EXPECT_TRUE(fp.ui.alerts.empty());
  EXPECT_EQ(stage(), "process-running");
  EXPECT_EQ(lastSwitch()["editorPID"], kEditorPid);
  // One fresh listing is enough for the whole switch.
  EXPECT_EQ(fp.workspace.afreshListings, 1);
}

// The counterpart of the test above: the fresh listing is a fallback, made only when the
// remembered one does not hold the editor.
TEST_F(Switching, AnEditorTheRememberedListingSeesNeedsNoFreshListing) {
  controller->openProject(alpha);
  EXPECT_EQ(stage(), "process-running");
  EXPECT_EQ(fp.workspace.afreshListings, 0);
}

// The link lies outside the bundle, so its own path would lead to a refusal at "resolve-editor",
// as with the launcher outside any bundle. Reaching "process-running" shows that the link is
// followed to the real launcher first.
TEST_F(Switching, LinkedLauncherFindsTheBundle) {
  std::filesystem::create_directories(root + "/usr/bin");
  std::filesystem::create_symlink(cli, root + "/usr/bin/code");
  startWithLauncher(root + "/usr/bin/code");
  controller->openProject(alpha);
  EXPECT_EQ(stage(), "process-running");
}

// Unlike the refusals, this attempt got as far as starting the child, so it counts towards the
// throttle even though no process came of it and no processPID is recorded.
TEST_F(Switching, StartFailureIsReportedAndStillThrottles) {
  fp.processes.failStarts("No such file or directory");
  controller->openProject(alpha);
  EXPECT_EQ(stage(), "start-error");
  EXPECT_EQ(lastSwitch()["error"], "No such file or directory");
  EXPECT_FALSE(lastSwitch().contains("processPID"));
  EXPECT_EQ(fp.ui.alerts,
            (std::vector<std::string>{"Не удалось запустить VS Code: No such file or directory"}));
  EXPECT_EQ(heartbeat()["launching"], false);
  EXPECT_EQ(heartbeat()["lastSwitch"]["stage"], "start-error");

  // Starts work again from here, so the throttle is the one thing that can hold back the request
  // 0.5 s later.
  fp.processes.succeedStarts();
  fp.clock.advanceSec(0.5);
  controller->openRequested(alpha);
  EXPECT_EQ(lastClick()["ignored"], "throttled");
}

// A lone E9 byte is not valid UTF-8, and the JSON library throws by default when asked to write
// such a string. One bad path in the switch record would then stop the heartbeat on every later
// tick, so the record must hold replaced text while the child is started with the raw path.
TEST_F(Switching, AnEditorUnderAPathThatIsNotUtf8KeepsTheHeartbeatGoing) {
  // VS Code installed under a Latin-1 directory name.
  const std::string latin1 = root + "/caf\xE9";
  writeFile(latin1 + "/bin/code");
  writeFile(latin1 + "/code");
  // Without execute permission the switch would end at "resolve-editor" and never reach the start
  // that this test is about.
  std::filesystem::permissions(latin1 + "/code", std::filesystem::perms::owner_all);
  fp.bundles.add(latin1, latin1 + "/code");
  // The running application carries the new bundle path, so that it matches the bundle found from
  // the launcher.
  editor = std::make_shared<fake::FakeRunningApplication>(kEditorPid, latin1);
  fp.workspace.applications = {editor};
  startWithLauncher(latin1 + "/bin/code");
  // The literal is split because a hex escape takes in as many hex digits as follow: "\xE9e" would
  // be read as one escape with the e inside it.
  fp.processes.failStarts(
      "Permission refus\xE9"
      "e");

  controller->openProject(alpha);
  ASSERT_EQ(fp.processes.startedSpecs.size(), 1u);
  EXPECT_EQ(fp.processes.startedSpecs[0].executable, latin1 + "/code");  // started as it is
  // The bad byte becomes U+FFFD in the record, while the specification above keeps it.
  EXPECT_EQ(lastSwitch()["executable"], root + "/caf\uFFFD/code");
  EXPECT_EQ(lastSwitch()["error"], "Permission refus\uFFFDe");
  EXPECT_EQ(heartbeat()["lastSwitch"], lastSwitch());

  // Every later tick still writes its heartbeat.
  for (int beat = 0; beat < 2; ++beat) {
    fp.clock.advanceSec(2);
    controller->tick();
    EXPECT_EQ(heartbeat()["time"], fp.clock.nowMs()) << beat;
  }
}

// Adds an accessibility window bound to w1, so the restore and raise steps have something to act
// on; in plain Switching tests they end at "not-mapped".
class MappedWindow : public Switching {
 public:
  void SetUp() override {
    Switching::SetUp();
    // A tick binds w1 to the one VS Code window titled after its project.
    fp.accessibility.setWindows(kEditorPid, {window});
    fp.accessibility.setTitle(window, "alpha");
    controller->tick();
    // A fatal failure in SetUp keeps the test body from running, so the tests below can rely on
    // the binding.
    ASSERT_EQ(heartbeat()["windowDetection"]["titleMappedIDs"], Json({"w1"}));
  }
  AXElement window = FakeAccessibility::window(31);
};

TEST_F(MappedWindow, MinimisedWindowIsRestoredAndRaisedBeforeTheChildStarts) {
  fp.accessibility.setMinimized(window, true);
  controller->openProject(alpha);
  // Zero is the accessibility success code, here from taking the window out of the minimised
  // state.
  EXPECT_EQ(lastSwitch()["axRestore"], 0);
  EXPECT_EQ(fp.accessibility.unminimized, (std::vector<AXElement>{window}));
  EXPECT_EQ(fp.accessibility.raised, (std::vector<AXElement>{window}));
  ASSERT_FALSE(fp.accessibility.timeouts.empty());
  // The messaging timeout set last must be 0.3 s and must be on this very window.
  EXPECT_EQ(fp.accessibility.timeouts.back(), std::make_pair(window, 0.3));
  EXPECT_EQ(stage(), "process-running");
}

TEST_F(MappedWindow, WindowNotMinimisedIsOnlyRaised) {
  fp.accessibility.setMinimized(window, false);
  controller->openProject(alpha);
  // A missing key means that the window was found and needed no restore, which differs from
  // "not-mapped" and "no-access".
  EXPECT_FALSE(lastSwitch().contains("axRestore"));
  EXPECT_TRUE(fp.accessibility.unminimized.empty());
  EXPECT_EQ(fp.accessibility.raised, (std::vector<AXElement>{window}));
}

// The restore is best effort: its error code goes into the record, and the raise and the child's
// start follow anyway.
TEST_F(MappedWindow, FailedRestoreKeepsItsCodeAndGoesOn) {
  fp.accessibility.setMinimized(window, true);
  fp.accessibility.unminimizeResult = kAXErrorCannotComplete;
  controller->openProject(alpha);
  EXPECT_EQ(lastSwitch()["axRestore"], kAXErrorCannotComplete);
  EXPECT_EQ(fp.accessibility.raised.size(), 1u);
  EXPECT_EQ(stage(), "process-running");
}

// With the minimised state unreadable, no restore is recorded. The error lands in the heartbeat's
// window detection part instead of the switch record, and the window is still raised.
TEST_F(MappedWindow, UnreadableStateIsRecordedAsDetectionError) {
  fp.accessibility.fail(window, "AXMinimized", kAXErrorInvalidUIElement);
  controller->openProject(alpha);
  EXPECT_FALSE(lastSwitch().contains("axRestore"));
  EXPECT_EQ(heartbeat()["windowDetection"]["lastAXError"],
            Json({{"attribute", "AXMinimized"}, {"code", kAXErrorInvalidUIElement}}));
  EXPECT_EQ(fp.accessibility.raised.size(), 1u);
  EXPECT_EQ(stage(), "process-running");
}

TEST_F(MappedWindow, WithoutAccessibilityNothingIsTouched) {
  // Access is withdrawn after the tick has bound the window, so the result is "no-access" although
  // a binding was made.
  fp.accessibility.trusted = false;
  controller->openProject(alpha);
  EXPECT_EQ(lastSwitch()["axRestore"], "no-access");
  EXPECT_TRUE(fp.accessibility.raised.empty());
  EXPECT_EQ(stage(), "process-running");
}

// The child outlives the controller here. Its completion must not act on the destroyed object, so
// no activation, alert or follow-up may come of it.
TEST_F(Switching, ControllerGoneBeforeTheChildExits) {
  controller->openProject(alpha);
  controller.reset();
  fp.processes.finishLast(0);
  fp.scheduler.advance(5);
  EXPECT_EQ(editor->activations, 0);
  EXPECT_TRUE(fp.ui.alerts.empty());
}

// The single activation comes from the exit, which was handled while the controller still existed.
// The pending 3 s check then falls due within the 5 s and must do nothing.
TEST_F(Switching, ControllerGoneBeforeTheFollowUp) {
  controller->openProject(alpha);
  fp.processes.finishLast(0);
  controller.reset();
  fp.scheduler.advance(5);
  EXPECT_EQ(editor->activations, 1);
}

// Clicks and menu choices on the strip that the first tick has drawn.
class StripChoice : public Switching {
 public:
  // The first tick draws the title, so it must run before the button is looked up and measured.
  void SetUp() override {
    Switching::SetUp();
    controller->tick();
    button = fp.statusBar.button();
    ASSERT_NE(button, nullptr);
    // The title is "＋" and then alpha's label, up to its end.
    const std::vector<TitleRun>& runs = button->title().runs;
    const auto plus = std::ranges::find_if(runs, [](const TitleRun& run) {
      const auto* text = std::get_if<TextRun>(&run);
      return text != nullptr && text->text.find("＋") != std::string::npos;
    });
    // Without a run that holds the "＋", the prefix measured next would reach past the end of the
    // runs.
    ASSERT_NE(plus, runs.end());
    // The range includes the "＋" run itself, so its measured width is the offset at which alpha's
    // label begins.
    plusEnd = fp.textMeasure.width(Title{std::vector<TitleRun>(runs.begin(), plus + 1)});
    titleEnd = fp.textMeasure.width(button->title());
  }
  // The pointer x in the button that lands on text offset `x`, as the click handler computes.
  double buttonX(double x) {
    // The text is centred in its rectangle, which is the cell's title rectangle or, if there is
    // none, the button's bounds. With a text 100 wide and a rectangle at x 10 that is 140 wide,
    // the text starts at -50 + 10 + 70 = 30, so offset 25 lies at 55.
    const Rect title = button->cellTitleRect.value_or(button->boundsRect);
    const double width = fp.textMeasure.width(button->title());
    return x + (width * -0.5 + title.x + title.width / 2);
  }
  // The middle of the "＋" and of alpha's label, in the button.
  double plusX() { return buttonX(plusEnd / 2); }
  // The label runs from plusEnd to titleEnd, so with 20 and 100 the click lands at offset 60.
  double alphaX() { return buttonX((plusEnd + titleEnd) / 2); }

  fake::FakeButton* button = nullptr;
  double plusEnd = 0;   // where the "＋" ends in the title's text
  double titleEnd = 0;  // where alpha's label, the last entry, ends
};

// A click inside the label goes all the way from pointer position to running child, and its record
// names alpha as the entry that was hit.
TEST_F(StripChoice, ClickOnALabelSwitches) {
  button->click(alphaX(), 10);
  EXPECT_EQ(lastClick()["result"], "project");
  EXPECT_EQ(lastClick()["folder"], alpha);
  EXPECT_EQ(stage(), "process-running");
}

TEST_F(StripChoice, SecondClickOnALabelIsMarkedBusy) {
  button->click(alphaX(), 10);
  // Half a second is also inside the throttle, so both reasons to ignore the click apply, and the
  // running child is the one reported. The hit itself is still recorded as "project".
  fp.clock.advanceSec(0.5);
  button->click(alphaX(), 10);
  EXPECT_EQ(lastClick()["result"], "project");
  EXPECT_EQ(lastClick()["ignored"], "busy");
  EXPECT_EQ(heartbeat()["lastClick"]["ignored"], "busy");
}

// The "＋" is recorded like a project entry but with an empty folder, and that leads to the
// creation form and not to a switch.
TEST_F(StripChoice, PlusOpensTheCreationForm) {
  button->click(plusX(), 10);
  EXPECT_EQ(lastClick()["result"], "project");
  EXPECT_EQ(lastClick()["folder"], "");
  EXPECT_TRUE(fp.processes.startedSpecs.empty());
  ASSERT_NE(fp.ui.lastPopover(), nullptr);
  EXPECT_TRUE(fp.ui.lastPopover()->shown);
}

TEST_F(StripChoice, RightClickShowsTheMenuAndAProjectChosenThereSwitches) {
  // Stands in for the user: the first row that represents a project is taken, which here is
  // alpha's.
  fp.ui.menuChoices.push_back([](const MenuModel& menu) -> std::optional<MenuRow> {
    for (const MenuRow& row : menu.rows) {
      if (row.action == MenuAction::menuClicked) return row;
    }
    return std::nullopt;
  });
  button->click(alphaX(), 10, kRightMouseUp);
  ASSERT_EQ(fp.ui.menus.size(), 1u);
  EXPECT_EQ(fp.ui.menus[0], controller->menuForProjects());
  EXPECT_EQ(lastClick()["source"], "menu");
  EXPECT_EQ(lastClick()["folder"], alpha);
  // The menu choice replaces the record of the right click altogether: just time, source and
  // folder remain, with no "result" key.
  EXPECT_EQ(lastClick().size(), 3u);
  EXPECT_EQ(stage(), "process-running");
}

TEST_F(StripChoice, MenuCommandsLeaveTheClickRecordAlone) {
  fp.ui.chooseNextMenuRow("Новый проект…");
  // Five units past the end of the text hits no entry, so a left click opens the menu. The command
  // chosen there leaves the strip's record in place.
  button->click(buttonX(titleEnd + 5), 10);
  EXPECT_EQ(lastClick()["result"], "miss-show-menu");
  EXPECT_EQ(lastClick()["source"], "strip");
  ASSERT_NE(fp.ui.lastPopover(), nullptr);

  // The row that turns detection on is offered only while access is missing, so access has to be
  // withdrawn before the menu is built.
  fp.accessibility.trusted = false;
  fp.ui.chooseNextMenuRow("↘↖ Включить определение свёрнутых окон…");
  // A click just before the start of the text is a miss too, as one past its end is.
  button->click(buttonX(-5), 10);
  EXPECT_EQ(fp.accessibility.prompts, 1);
  EXPECT_EQ(lastClick()["result"], "miss-show-menu");
}

// The pointer is on alpha's label, where a plain click would switch. With Command held the click
// is recorded as a drag, and neither a menu nor a child follows.
TEST_F(StripChoice, CommandClickDoesNothingButRecord) {
  button->click(alphaX(), 10, kLeftMouseUp, true);
  EXPECT_EQ(lastClick()["result"], "command-drag");
  EXPECT_TRUE(fp.ui.menus.empty());
  EXPECT_TRUE(fp.processes.startedSpecs.empty());
  EXPECT_EQ(heartbeat()["lastClick"]["result"], "command-drag");
}

}  // namespace
}  // namespace zumi
