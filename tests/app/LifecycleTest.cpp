// The controller's life on the fake platform: launch, menu-bar restoration, quitting, termination.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include "FakePlatform.h"
#include "RegistryFiles.h"
#include "app/MenuController.h"
#include "backends/posix/InstanceLock.h"

namespace zumi {
namespace {

using fake::FakePlatform;
using Json = nlohmann::json;

// Runs a MenuController on a fake platform whose clock and timers move only when a test advances
// them. The fixture takes the instance lock, hands its descriptor to the controller and routes the
// application's termination to applicationWillTerminate. Tests then launch, advance time, and look
// at the timers, the status bar and the files in the storage directory, which carry the heartbeat,
// the control settings and the lock.
class Lifecycle : public ::testing::Test {
 protected:
  Lifecycle() {
    LockAttempt lock = acquireInstanceLock(fp.storage.file(".menubar.lock"));
    // A fatal assertion cannot be used in a constructor, so a failed lock is only recorded here.
    EXPECT_EQ(lock.outcome, LockOutcome::held);
    controller = std::make_unique<MenuController>(fp.services(), fp.storage.path(), "/usr/bin/code",
                                                  lock.fd, true);
    // The handler dereferences `controller` when it runs, so a test must not terminate this
    // application after resetting the controller.
    fp.application.setTerminationHandler([this] { controller->applicationWillTerminate(); });
  }

  // Probes by taking the lock itself, and gives it back at once so that the probe does not keep
  // the directory busy.
  bool lockIsFree() {
    LockAttempt again = acquireInstanceLock(fp.storage.file(".menubar.lock"));
    if (again.outcome != LockOutcome::held) return false;
    releaseLock(again.fd);
    return true;
  }

  // The frames the strip's spinners are drawn at, left to right.
  std::vector<long> spinnerFrames() {
    std::vector<long> frames;
    for (const TitleRun& run : fp.statusBar.button()->title().runs) {
      if (const auto* icon = std::get_if<IconRun>(&run); icon && icon->status == "running") {
        frames.push_back(icon->frame);
      }
    }
    return frames;
  }

  Json heartbeat() { return Json::parse(fp.storage.read(".menubar-heartbeat.json")); }

  // Declared before the controller so that it is destroyed after it; the controller works with its
  // services.
  FakePlatform fp;
  std::unique_ptr<MenuController> controller;
};

TEST_F(Lifecycle, LaunchObservesTicksOnceAndStartsTheTickTimer) {
  controller->applicationDidFinishLaunching();
  EXPECT_TRUE(fp.workspace.observing);
  EXPECT_TRUE(fp.storage.exists(".menubar-heartbeat.json"));
  // Timers are told apart by their interval: 2 seconds for the tick, 0.125 for the animation.
  const std::optional<TaskId> timer = fp.scheduler.repeatingEvery(2.0);
  ASSERT_TRUE(timer);
  EXPECT_EQ(fp.scheduler.toleranceOf(*timer), 0.0);
  EXPECT_FALSE(fp.scheduler.repeatingEvery(0.125));  // nothing spins yet

  const double before = heartbeat()["time"];
  fp.scheduler.advance(2.0);
  // The heartbeat counts milliseconds, so one tick of 2 seconds adds 2000.
  EXPECT_EQ(heartbeat()["time"], before + 2000);
}

TEST_F(Lifecycle, TheAnimationTimerRunsExactlyWhileASpinnerShows) {
  fp.processes.alive.insert(getpid());
  // Rewrites the same window record with a new status and the current fake time. It lists two
  // projects, which is why two spinners are expected below.
  const auto agent = [&](const char* status) {
    nlohmann::json record =
        fake::windowRecord("w", getpid(), fp.clock.nowMs(), {{"/p/a", "a"}, {"/p/b", "b"}});
    record["agent"] = fake::agentRecord(status);
    fp.storage.write("w.json", record.dump());
  };
  // The repeated "running" covers a timer that is already going; "waiting" and then "running"
  // cover stopping it and starting it again.
  struct Step {
    const char* status;
    bool animating;
  } steps[] = {{"running", true}, {"running", true}, {"waiting", false}, {"running", true}};
  agent(steps[0].status);
  controller->applicationDidFinishLaunching();
  for (const Step& step : steps) {
    agent(step.status);
    // One full tick, so that the controller reads the record just written.
    fp.scheduler.advance(2.0);
    const std::optional<TaskId> animation = fp.scheduler.repeatingEvery(0.125);
    ASSERT_EQ(animation.has_value(), step.animating) << step.status;
    if (!step.animating) continue;
    EXPECT_EQ(fp.scheduler.toleranceOf(*animation), 0.03);
    // Both spinners step with the timer.
    const std::vector<long> frames = spinnerFrames();
    ASSERT_EQ(frames.size(), 2u);
    fp.scheduler.advance(0.125);
    // Frames run from 0 to 7 and wrap: after 7 comes (7 + 1) % 8 = 0. Comparing both with the
    // successor of the first also proves that they move together.
    EXPECT_EQ(spinnerFrames(), (std::vector<long>(2, (frames[0] + 1) % 8))) << step.status;
  }
  // An animation timer left over from an earlier step would raise this count.
  EXPECT_EQ(fp.scheduler.pending(), 2u);  // the tick and the animation

  controller->quitApp();
  EXPECT_FALSE(fp.scheduler.repeatingEvery(0.125));
  EXPECT_EQ(fp.scheduler.pending(), 0u);
}

// Each notification restarts the one-second wait. They arrive at 0, 0.4 and 0.8 seconds, so the
// rebuild is due at 1.8, not at 1.0.
TEST_F(Lifecycle, NotificationsWithinASecondRebuildTheStripOnceAfterTheLast) {
  controller->applicationDidFinishLaunching();
  ASSERT_EQ(fp.statusBar.created, 1);

  fp.workspace.postWake();
  fp.scheduler.advance(0.4);
  fp.workspace.postSessionActive();
  fp.scheduler.advance(0.4);
  fp.workspace.postScreensChanged();

  // Stops a millisecond short of the due time, at 1.799 seconds, to pin the delay from both sides.
  fp.scheduler.advance(0.999);
  EXPECT_EQ(fp.statusBar.removed, 0);
  fp.scheduler.advance(0.001);
  EXPECT_EQ(fp.statusBar.removed, 1);
  EXPECT_EQ(fp.statusBar.created, 2);
  EXPECT_EQ(Json::parse(fp.storage.read(".menubar-heartbeat.json"))["statusItemCount"], 1);
  // Shows that the two earlier notifications left no rebuild of their own waiting.
  fp.scheduler.advance(5);
  EXPECT_EQ(fp.statusBar.removed, 1);
}

TEST_F(Lifecycle, RebuildClosesTheCreationFormFirst) {
  controller->applicationDidFinishLaunching();
  controller->showCreation();
  fake::FakePopover* popover = fp.ui.lastPopover();
  ASSERT_NE(popover, nullptr);
  ASSERT_TRUE(popover->isShown());
  controller->restoreMenuBar();
  // restoreMenuBar only schedules the rebuild, so the form closes once the second has passed.
  fp.scheduler.advance(1.0);
  EXPECT_FALSE(popover->isShown());
  EXPECT_EQ(fp.ui.popovers.size(), 1u);  // the rebuild makes no form of its own
}

TEST_F(Lifecycle, QuitWritesTheControlFileThenTerminationCleansUp) {
  // The label length in force, from the control file, with a window connected.
  fp.processes.alive.insert(getpid());
  fp.storage.write("w.json",
                   fake::windowRecord("w", getpid(), fp.clock.nowMs(), {{"/p/a", "a"}}).dump());
  fp.storage.write(".menubar-control.json", R"({"enabled":true,"time":0,"labelLength":7})");
  controller->applicationDidFinishLaunching();
  ASSERT_TRUE(fp.storage.exists(".menubar-heartbeat.json"));
  // The quarter of a millisecond shows that the time is written unrounded.
  const double now = fp.clock.nowMs() + 0.25;
  fp.clock.set(now);

  controller->quitApp();

  const Json control = Json::parse(fp.storage.read(".menubar-control.json"));
  // Compares the whole object: `enabled` is turned off, the label length survives, the time is
  // that of quitting, and no other key appears.
  EXPECT_EQ(control, (Json{{"enabled", false}, {"labelLength", 7}, {"time", now}}));
  // JSON equality treats 7 and 7.0 as the same number, so the integer type needs its own check.
  EXPECT_TRUE(control["labelLength"].is_number_integer());
  EXPECT_TRUE(fp.application.terminated);
  EXPECT_FALSE(fp.storage.exists(".menubar-heartbeat.json"));
  EXPECT_FALSE(fp.workspace.observing);
  EXPECT_FALSE(fp.scheduler.repeatingEvery(2.0) || fp.scheduler.repeatingEvery(0.125));
  EXPECT_EQ(fp.scheduler.pending(), 0u);
  EXPECT_TRUE(lockIsFree());
}

TEST_F(Lifecycle, QuitChosenInTheMenuLeavesNoHeartbeatBehind) {
  controller->applicationDidFinishLaunching();
  // The choice is set before the click, because the menu opens and the quit runs while the click
  // is being handled.
  fp.ui.chooseNextMenuRow("Завершить Zumistrip");
  fp.statusBar.button()->click(10, 10, kRightMouseUp);
  EXPECT_TRUE(fp.application.terminated);
  EXPECT_FALSE(fp.storage.exists(".menubar-heartbeat.json"));
  EXPECT_TRUE(fp.storage.exists(".menubar-control.json"));
}

TEST_F(Lifecycle, QuitThatCannotWriteAlertsAndKeepsRunning) {
  controller->applicationDidFinishLaunching();
  // Without its directory the control file cannot be written, which makes quitting fail.
  std::filesystem::remove_all(fp.storage.path());

  controller->quitApp();

  ASSERT_EQ(fp.ui.alerts.size(), 1u);
  EXPECT_TRUE(fp.ui.alerts[0].starts_with("Не удалось сохранить выключение: "));
  // The alert must go on after the fixed words, with a reason for the failure.
  EXPECT_GT(fp.ui.alerts[0].size(), std::string("Не удалось сохранить выключение: ").size());
  EXPECT_GE(fp.application.activations, 1);
  EXPECT_FALSE(fp.application.terminated);
  // The tick timer still runs: the strip is drawn again.
  const int before = fp.statusBar.button()->titleSets;
  fp.scheduler.advance(2.0);
  EXPECT_GT(fp.statusBar.button()->titleSets, before);
}

TEST_F(Lifecycle, AfterQuitAFreshStartEndsAtItsFirstTick) {
  controller->applicationDidFinishLaunching();
  controller->quitApp();
  ASSERT_TRUE(fp.application.terminated);
  controller.reset();

  FakePlatform second;
  // Starts a second after the quit, so the copied control file is older than the new launch and
  // must still be obeyed.
  second.clock.set(fp.clock.nowMs() + 1000);
  std::filesystem::copy_file(fp.storage.file(".menubar-control.json"),
                             second.storage.file(".menubar-control.json"));
  // Passes -1 as the descriptor, so this controller holds no lock.
  MenuController fresh(second.services(), second.storage.path(), "/usr/bin/code", -1, true);
  fresh.applicationDidFinishLaunching();
  // No time has been advanced, so the first tick is part of launching.
  EXPECT_TRUE(second.application.terminated);
  EXPECT_FALSE(second.storage.exists(".menubar-heartbeat.json"));
}

TEST_F(Lifecycle, ALockFileDeletedUnderTheProgramIsLockedAgainAtTheNextTick) {
  controller->applicationDidFinishLaunching();
  // The lock belongs to the open file, not to its name. Once the name is gone, another instance
  // could create and lock a new file there, so the tick has to lock the path again.
  std::filesystem::remove(fp.storage.file(".menubar.lock"));
  fp.scheduler.advance(2.0);
  EXPECT_FALSE(fp.application.terminated);
  // A second instance started now finds the directory served.
  EXPECT_EQ(acquireInstanceLock(fp.storage.file(".menubar.lock")).outcome, LockOutcome::busy);
}

TEST_F(Lifecycle, AnInstanceOnARecreatedLockFileDisplacesThisOneQuietly) {
  controller->applicationDidFinishLaunching();
  std::filesystem::remove(fp.storage.file(".menubar.lock"));
  // Taken before the next tick, so the controller finds the new file already locked and has to
  // give way.
  const LockAttempt other = acquireInstanceLock(fp.storage.file(".menubar.lock"));
  ASSERT_EQ(other.outcome, LockOutcome::held);
  fp.storage.write(".menubar-heartbeat.json", R"({"pid":4242})");

  fp.scheduler.advance(2.0);

  EXPECT_TRUE(fp.application.terminated);
  EXPECT_FALSE(fp.workspace.observing);
  // The other instance's heartbeat stays, and nothing of this one's is written over it.
  EXPECT_EQ(fp.storage.read(".menubar-heartbeat.json"), R"({"pid":4242})");
  // The test took this lock itself, so it also has to release it.
  releaseLock(other.fd);
}

// The controller goes away while its rebuild is still pending. Advancing past the one-second delay
// shows that the deferred call no longer touches the status bar.
TEST_F(Lifecycle, DeferredRebuildOfAGoneControllerDoesNothing) {
  controller->applicationDidFinishLaunching();
  controller->restoreMenuBar();
  controller.reset();
  fp.scheduler.advance(2.0);
  EXPECT_EQ(fp.statusBar.removed, 0);
}

}  // namespace
}  // namespace zumi
