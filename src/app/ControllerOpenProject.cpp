// The controller's window switching: raising a project's VS Code window and asking VS Code to
// show it, then checking whether the switch took effect.
#include <memory>
#include <variant>

#include "app/MenuController.h"
#include "interaction/ChildEnvironment.h"
#include "interaction/EditorLookup.h"
#include "interaction/FileUrl.h"
#include "interaction/SwitchDiagnostics.h"
#include "interaction/SwitchMessages.h"
#include "interaction/SwitchThrottle.h"
#include "interaction/WindowChoice.h"
#include "protocol/RandomId.h"

namespace zumi {

namespace {

constexpr double kFollowUpDelaySec = 3.0;
constexpr double kWindowMessagingTimeoutSec = 0.3;

// What the completion and the follow-up check of one attempt carry with them.
struct SwitchAttempt {
  std::string id;
  WindowEntry window;
  std::shared_ptr<RunningApplication> editor;
};

}  // namespace

void MenuController::openProject(const std::string& folder) {
  if (launching) {
    lastClick["ignored"] = "busy";
    return;
  }
  const double now = platform_.clock.nowMs();
  if (switchThrottled(now, lastOpen)) {
    lastClick["ignored"] = "throttled";
    return;
  }
  const std::string attemptId = randomUuid();
  lastSwitch = switchStart(attemptId, now, folder);

  const std::optional<WindowEntry> window = chooseWindow(readWindows(), folder);
  if (!window) {
    lastSwitch["stage"] = "window-not-found";
    tick();
    writeHeartbeat();
    return;
  }
  addChosenWindow(lastSwitch, *window);

  const std::optional<std::string> targetPath = filePathFromUrl(window->target);
  if (!targetPath) {
    notify(kUnsavedWorkspaceMessage);
    writeHeartbeat();
    return;
  }
  if (!manager.exists(*targetPath)) {
    notify(kTargetMissingMessage);
    writeHeartbeat();
    return;
  }

  lastSwitch["stage"] = "resolve-editor";
  const std::string bundle = editorBundle(manager, platform_.bundles, cli);
  const std::optional<std::string> executable = platform_.bundles.executable(bundle);
  if (!executable || !manager.isExecutable(*executable)) {
    notify(kEditorNotFoundMessage);
    writeHeartbeat();
    return;
  }
  std::shared_ptr<RunningApplication> editor =
      findRunningEditor(platform_.workspace.runningApplications(), bundle, manager);
  if (!editor) {
    tick();
    notify(kEditorClosedMessage);
    writeHeartbeat();
    return;
  }
  lastSwitch["editorPID"] = editor->pid();

  Accessibility& accessibility = platform_.accessibility;
  const auto bound = nativeWindows.find(window->id);
  if (accessibility.isTrusted() && bound != nativeWindows.end()) {
    const AXElement element = bound->second;
    accessibility.setMessagingTimeout(element, kWindowMessagingTimeoutSec);
    const std::optional<AXValue> minimized = axValue(element, "AXMinimized");
    if (minimized && std::holds_alternative<bool>(*minimized) && std::get<bool>(*minimized)) {
      lastSwitch["axRestore"] = accessibility.setMinimizedFalse(element);
    }
    accessibility.performRaise(element);
  } else {
    lastSwitch["axRestore"] = accessibility.isTrusted() ? "not-mapped" : "no-access";
  }

  lastSwitch["executable"] = *executable;
  const ChildSpec spec{.executable = *executable,
                       .arguments = {"--new-window", *targetPath},
                       .environment = childEnvironment(platform_.processes.environment())};
  const SwitchAttempt attempt{attemptId, *window, editor};

  // The child's exit and the follow-up check run later on the main loop; they hold the
  // controller weakly and do nothing once it is gone.
  auto followUp = [this, alive = guard(), attempt] {
    if (alive.expired() || !isSameAttempt(lastSwitch, attempt.id)) return;
    const Json keys = followUpKeys(readWindows(), attempt.window.id, attempt.editor->isActive(),
                                   attempt.editor->isHidden(), platform_.clock.nowMs());
    lastSwitch.update(keys);
    writeHeartbeat();
  };
  auto exited = [this, alive = guard(), attempt, followUp](int status) {
    if (alive.expired()) return;
    launching = false;
    lastSwitch["stage"] = "process-exited";
    lastSwitch["exitCode"] = status;
    lastSwitch["exitTime"] = platform_.clock.nowMs();
    if (status != 0) {
      writeHeartbeat();
      notify(switchFailedMessage(status));
      if (alive.expired()) return;
    } else if (!attempt.editor->isTerminated()) {
      lastSwitch["unhideAccepted"] = attempt.editor->unhide();
      lastSwitch["activationAccepted"] = attempt.editor->activate();
      lastSwitch["stage"] = "activation-requested";
    }
    writeHeartbeat();
    platform_.scheduler.after(kFollowUpDelaySec, followUp);
  };

  launching = true;
  lastOpen = platform_.clock.nowMs();
  lastSwitch["stage"] = "starting-process";
  const ChildStart started = platform_.processes.start(spec, exited);
  if (started.started) {
    lastSwitch["stage"] = "process-running";
    lastSwitch["processPID"] = started.pid;
  } else {
    launching = false;
    lastSwitch["stage"] = "start-error";
    lastSwitch["error"] = started.error;
    notify(startFailedMessage(started.error));
  }
  writeHeartbeat();
}

}  // namespace zumi
