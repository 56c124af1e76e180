// What a switch to a project's window does, decided from what is known when it starts.
#include "interaction/OpenPlan.h"

#include "interaction/ChildEnvironment.h"
#include "interaction/FileUrl.h"
#include "interaction/SwitchDiagnostics.h"
#include "interaction/SwitchMessages.h"
#include "interaction/SwitchThrottle.h"
#include "text/Utf8.h"

namespace zumi {

// Decides a switch without carrying it out. openIgnored is the gate for a request; planOpen then
// checks the gathered facts in a fixed order and gives a refusal or a launch, along with the
// attempt's record. The record's stage moves on before each group of checks, so after a refusal it
// tells how far the attempt came.
std::optional<std::string> openIgnored(bool launching, double nowMs, double lastOpenMs) {
  if (launching) return "busy";
  if (switchThrottled(nowMs, lastOpenMs)) return "throttled";
  return std::nullopt;
}

OpenPlan planOpen(const OpenFacts& facts) {
  OpenPlan plan{switchStart(facts.attemptId, facts.nowMs, facts.folder), OpenRefusal{}};
  if (!facts.window) {
    plan.lastSwitch["stage"] = "window-not-found";
    // This refusal has no alert: it only asks for a tick.
    plan.action = OpenRefusal{.tickFirst = true};
    return plan;
  }
  addChosenWindow(plan.lastSwitch, *facts.window);

  const std::optional<std::string> targetPath = filePathFromUrl(facts.window->target);
  if (!targetPath) {
    plan.action = OpenRefusal{.alert = kUnsavedWorkspaceMessage};
    return plan;
  }
  if (!facts.targetExists) {
    plan.action = OpenRefusal{.alert = kTargetMissingMessage};
    return plan;
  }

  plan.lastSwitch["stage"] = "resolve-editor";
  if (!facts.executable) {
    plan.action = OpenRefusal{.alert = kEditorNotFoundMessage};
    return plan;
  }
  // Asked after the executable, so a missing executable is reported even when VS Code is not
  // running either.
  if (!facts.editorPid) {
    plan.action = OpenRefusal{.tickFirst = true, .alert = kEditorClosedMessage};
    return plan;
  }
  plan.lastSwitch["editorPID"] = *facts.editorPid;
  // The path as the record can hold it; the child is started with the path itself.
  plan.lastSwitch["executable"] = wellFormedUtf8(*facts.executable);

  OpenLaunch launch;
  launch.raiseBoundWindow = facts.trusted && facts.windowBound;
  // Access is looked at first: a bound window without access still gives "no-access", and
  // "not-mapped" means that access is there but the binding is not.
  if (!launch.raiseBoundWindow) launch.axRestore = facts.trusted ? "not-mapped" : "no-access";
  launch.child = ChildSpec{.executable = *facts.executable,
                           .arguments = {"--new-window", *targetPath},
                           .environment = childEnvironment(facts.environment)};
  plan.action = std::move(launch);
  return plan;
}

}  // namespace zumi
