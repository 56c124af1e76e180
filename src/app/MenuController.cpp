// The controller's construction, launch, menu-bar restoration, quitting and termination.
#include "app/MenuController.h"

#include "protocol/StorageFiles.h"
#include "protocol/WindowRegistry.h"
#include "strip/SpinnerAnimation.h"

namespace zumi {

namespace {

// Runs the controller's life from construction to clean-up. applicationDidFinishLaunching()
// subscribes to wake, session and screen changes, runs a first tick and then starts the repeating
// one; restoreMenuBar() rebuilds the strip after a delay. quitApp() and terminate() ask the
// application to end, while applicationWillTerminate() does the clean-up. The tick and animation
// timers hold a bare this, so they must be cancelled before the controller is gone.
constexpr double kGracePeriodMs = 60000;
constexpr double kTickIntervalSec = 2.0;
constexpr double kAnimationIntervalSec = 0.125;
constexpr double kAnimationToleranceSec = 0.03;
constexpr double kRestoreDelaySec = 1.0;

}  // namespace

// lastTick starts at the current time because a start at 0 would look to the first tick like a gap
// far above its 15000 ms threshold and trigger a menu-bar rebuild.
MenuController::MenuController(Platform platform, std::string storageDirectory,
                               std::string launcher, int lockDescriptor, bool standaloneStart)
    : storage_(std::move(storageDirectory)),
      cli_(std::move(launcher)),
      manager_(platform.manager),
      platform_(platform),
      life_{.lockFD = lockDescriptor,
            .clientsGraceUntil = platform.clock.nowMs() + kGracePeriodMs,
            .lastTick = platform.clock.nowMs()},
      tick_{.standalone = standaloneStart} {}

MenuController::~MenuController() {
  for (const std::optional<TaskId>& task :
       {life_.timer, strip_.animationTimer, life_.recoveryWork}) {
    if (task) platform_.scheduler.cancel(*task);
  }
}

void MenuController::applicationDidFinishLaunching() {
  platform_.workspace.observe({
      .didWake = [this] { restoreMenuBar(); },
      .sessionDidBecomeActive = [this] { restoreMenuBar(); },
      .screensDidChange = [this] { restoreMenuBar(); },
  });
  observeNotifications();
  listenForRequests();
  tick();
  life_.timer = platform_.scheduler.repeat(kTickIntervalSec, 0, [this] { tick(); });
  // Needed although render() calls it too: a render during the first tick comes before life_.timer
  // is set, and without that timer paceAnimation() starts nothing.
  paceAnimation();
}

void MenuController::paceAnimation() {
  const bool spinning = !life_.terminated && life_.timer && hasRunningIcon(strip_.iconRanges);
  if (spinning && !strip_.animationTimer) {
    strip_.animationTimer = platform_.scheduler.repeat(
        kAnimationIntervalSec, kAnimationToleranceSec, [this] { animateIcons(); });
  } else if (!spinning && strip_.animationTimer) {
    platform_.scheduler.cancel(*strip_.animationTimer);
    strip_.animationTimer.reset();
  }
}

void MenuController::restoreMenuBar() {
  life_.clientsGraceUntil = platform_.clock.nowMs() + kGracePeriodMs;
  life_.emptyTicks = 0;
  // Each call cancels the waiting rebuild and starts the delay again, so a burst of events leads
  // to one rebuild: calls at 0 s and 0.6 s give a single one at 1.6 s.
  if (life_.recoveryWork) platform_.scheduler.cancel(*life_.recoveryWork);
  life_.recoveryWork = platform_.scheduler.after(kRestoreDelaySec, [this, alive = guard()] {
    if (alive.expired()) return;
    life_.recoveryWork.reset();
    if (creation_.creationPopover) creation_.creationPopover->close();
    if (strip_.strip) platform_.statusBar.remove(std::move(strip_.strip));
    strip_.strip.reset();
    tick();
  });
}

void MenuController::quitApp() {
  const Status written = manager_.writeAtomic(
      pathIn(storage_, kControlFile), encodeControl(tick_.labelLength, platform_.clock.nowMs()));
  // The program ends only once the control file is written; on failure the user is told and it
  // keeps running.
  if (!written.ok()) {
    notify("Не удалось сохранить выключение: " + written.error());
    return;
  }
  terminate();
}

void MenuController::notify(const std::string& message) {
  platform_.application.activate();
  platform_.ui.alert(message);
}

void MenuController::applicationWillTerminate() {
  // Set before the timers are cancelled, so that a late paceAnimation() cannot start the animation
  // again.
  life_.terminated = true;
  if (life_.recoveryWork) platform_.scheduler.cancel(*life_.recoveryWork);
  life_.recoveryWork.reset();
  platform_.workspace.stopObserving();
  withdrawNotices();
  for (std::optional<TaskId>* task : {&life_.timer, &strip_.animationTimer}) {
    if (*task) platform_.scheduler.cancel(**task);
    task->reset();
  }
  // The heartbeat of an instance that another one displaced is the other one's.
  if (!life_.displaced) manager_.remove(pathIn(storage_, kHeartbeatFile));
  // Released after the heartbeat is removed; in the other order a new instance could take the lock
  // and then lose its own heartbeat file.
  platform_.locks.release(life_.lockFD);
  life_.lockFD = -1;
}

bool MenuController::keepServing() {
  if (platform_.locks.keep(life_.lockFD, pathIn(storage_, kLockFile))) return true;
  life_.displaced = true;
  return false;
}

void MenuController::terminate() {
  platform_.application.terminate();
}

}  // namespace zumi
