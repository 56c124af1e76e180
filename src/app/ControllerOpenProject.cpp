// The controller's window switching: gathering what is known, applying the plan (raising the
// project's VS Code window and asking VS Code to show it), then checking whether it took effect.
#include <memory>
#include <variant>

#include "app/MenuController.h"
#include "interaction/EditorLookup.h"
#include "interaction/FileUrl.h"
#include "interaction/OpenPlan.h"
#include "interaction/SwitchDiagnostics.h"
#include "interaction/SwitchMessages.h"
#include "interaction/WindowChoice.h"
#include "protocol/RandomId.h"
#include "text/Utf8.h"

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

void MenuController::openProject(const std::string& folder, OpenSource source) {
  const double now = platform_.clock.nowMs();
  if (const std::optional<std::string> ignored =
          openIgnored(switching_.launching, now, switching_.lastOpen)) {
    if (source == OpenSource::click) switching_.lastClick["ignored"] = *ignored;
    return;
  }

  OpenFacts facts{.attemptId = randomUuid(), .nowMs = now, .folder = folder};
  facts.window = chooseWindow(readWindows(), folder);
  const std::optional<std::string> targetPath =
      facts.window ? filePathFromUrl(facts.window->target) : std::nullopt;
  facts.targetExists = targetPath && manager_.exists(*targetPath);
  const std::string bundle = editorBundle(manager_, platform_.bundles, cli_);
  facts.executable = platform_.bundles.executable(bundle);
  if (facts.executable && !manager_.isExecutable(*facts.executable)) facts.executable.reset();
  std::shared_ptr<RunningApplication> editor =
      findRunningEditor(platform_.workspace.runningApplications(), bundle, manager_);
  // The remembered listing can miss an editor that appeared by exec; before the user is told
  // that it is closed, every process is looked at again.
  if (!editor) {
    editor = findRunningEditor(platform_.workspace.runningApplicationsAfresh(), bundle, manager_);
  }
  if (editor) facts.editorPid = editor->pid();
  Accessibility& accessibility = platform_.accessibility;
  facts.trusted = accessibility.isTrusted();
  const auto bound =
      facts.window ? bindings_.nativeWindows.find(facts.window->id) : bindings_.nativeWindows.end();
  facts.windowBound = bound != bindings_.nativeWindows.end();
  facts.environment = platform_.processes.environment();

  OpenPlan plan = planOpen(facts);
  switching_.lastSwitch = std::move(plan.lastSwitch);
  if (const OpenRefusal* refusal = std::get_if<OpenRefusal>(&plan.action)) {
    if (refusal->tickFirst) tick();
    if (refusal->alert) notify(*refusal->alert);
    writeHeartbeat();
    return;
  }
  const OpenLaunch& launch = std::get<OpenLaunch>(plan.action);

  if (launch.raiseBoundWindow) {
    const AXElement element = bound->second;
    accessibility.setMessagingTimeout(element, kWindowMessagingTimeoutSec);
    const std::optional<AXValue> minimized = axValue(element, "AXMinimized");
    if (minimized && std::holds_alternative<bool>(*minimized) && std::get<bool>(*minimized)) {
      switching_.lastSwitch["axRestore"] = accessibility.setMinimizedFalse(element);
    }
    accessibility.performRaise(element);
  } else {
    switching_.lastSwitch["axRestore"] = *launch.axRestore;
  }

  const SwitchAttempt attempt{facts.attemptId, *facts.window, editor};

  // The child's exit and the follow-up check run later on the main loop; they hold the
  // controller weakly and do nothing once it is gone.
  auto followUp = [this, alive = guard(), attempt] {
    if (alive.expired() || !isSameAttempt(switching_.lastSwitch, attempt.id)) return;
    const Json keys = followUpKeys(readWindows(), attempt.window.id, attempt.editor->isActive(),
                                   attempt.editor->isHidden(), platform_.clock.nowMs());
    switching_.lastSwitch.update(keys);
    writeHeartbeat();
  };
  auto exited = [this, alive = guard(), attempt, followUp](int status) {
    if (alive.expired()) return;
    switching_.launching = false;
    switching_.lastSwitch["stage"] = "process-exited";
    switching_.lastSwitch["exitCode"] = status;
    switching_.lastSwitch["exitTime"] = platform_.clock.nowMs();
    if (status != 0) {
      writeHeartbeat();
      notify(switchFailedMessage(status));
      if (alive.expired()) return;
    } else if (!attempt.editor->isTerminated()) {
      switching_.lastSwitch["unhideAccepted"] = attempt.editor->unhide();
      switching_.lastSwitch["activationAccepted"] = attempt.editor->activate();
      switching_.lastSwitch["stage"] = "activation-requested";
    }
    writeHeartbeat();
    platform_.scheduler.after(kFollowUpDelaySec, followUp);
  };

  switching_.launching = true;
  switching_.lastOpen = platform_.clock.nowMs();
  switching_.lastSwitch["stage"] = "starting-process";
  const ChildStart started = platform_.processes.start(launch.child, exited);
  if (started.started) {
    switching_.lastSwitch["stage"] = "process-running";
    switching_.lastSwitch["processPID"] = started.pid;
  } else {
    switching_.launching = false;
    switching_.lastSwitch["stage"] = "start-error";
    switching_.lastSwitch["error"] = wellFormedUtf8(started.error);
    notify(startFailedMessage(started.error));
  }
  writeHeartbeat();
}

}  // namespace zumi
