// The simulator's windows: opening, closing, crashing, and the scenario events that change them.
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "catalog-sim/AgentCycle.h"
#include "catalog-sim/SimFiles.h"
#include "catalog-sim/SimLog.h"
#include "catalog-sim/Simulator.h"
#include "catalog-sim/WindowProcess.h"

namespace catalogsim {

namespace {

// Carries out window changes on the World together with their folders, files and child processes.
// Scenario events enter through apply, which either handles them directly or passes them to open,
// close or crash. The children_ map holds just the processes still to be stopped: an entry goes
// when its window closes or crashes or when its process ends by itself. Changes to a record are
// not written here but marked by setting writtenSecond to -1, which the next writeRecords picks
// up.
void makeFolder(const std::string& path) {
  if (zumi::Status made = makeDirectories(path); !made.ok()) warn(made.error());
}

}  // namespace

// Turns bare names into projects under the root, so "Orion" becomes the folder root/Orion, and
// leaves the rest to the other overload.
std::optional<std::string> Simulator::open(std::string id, const std::vector<std::string>& names,
                                           bool focused, const std::optional<std::string>& target) {
  std::vector<SimProject> projects;
  for (const std::string& name : names) projects.push_back(project(name));
  return open(std::move(id), std::move(projects), focused, target);
}

std::optional<std::string> Simulator::open(std::string id, std::vector<SimProject> projects,
                                           bool focused, const std::optional<std::string>& target) {
  for (const SimProject& each : projects) makeFolder(each.folder);
  SimWindow* window = openWindow(world_, std::move(id), std::move(projects), options_.root);
  if (window == nullptr) {
    warn("cannot open a window with that id (unusable or taken)");
    return std::nullopt;
  }
  // A given target replaces the computed one, and clearing workspaceFile keeps the block below
  // from writing a workspace that nothing points to.
  if (target) {
    window->target = *target;
    window->workspaceFile.clear();
  }
  if (!window->workspaceFile.empty()) {
    zumi::Status written =
        writeAtomically(window->workspaceFile, workspaceContent(*window).dump(2) + "\n");
    if (!written.ok()) warn(written.error());
  }
  // Without an agents option the window keeps its default mode, Cycle; with one, a window for
  // which fixedStatus yields nothing shows no agent at all.
  if (!options_.agents.empty()) {
    std::optional<std::string> fixed = fixedStatus(options_.agents, window->number);
    window->agent.mode = fixed ? AgentSetting::Mode::Fixed : AgentSetting::Mode::Absent;
    window->agent.status = fixed.value_or("");
  }
  // By default all windows share the simulator's own pid, which is alive as long as the simulator
  // runs.
  window->pid = static_cast<int>(::getpid());
  if (options_.pidPerWindow) {
    Checked<pid_t> child = startWindowProcess();
    if (!child.ok()) {
      warn(child.error());
      // A window without its process counts as crashed from the start, so isLive keeps its record
      // from being written.
      window->crashed = true;
    } else {
      window->pid = static_cast<int>(child.value());
      children_[window->id] = child.value();
    }
  }
  const std::string opened = window->id;
  say("opened " + opened + " (pid " + std::to_string(window->pid) + ") on " + window->target);
  // Taking the focus removes it from the others; an unfocused opening leaves the present focus
  // alone.
  if (focused) focusWindow(world_, opened);
  // The other windows are marked too, since their "focused" value may just have changed.
  markAllForWriting();
  return opened;
}

void Simulator::close(const std::string& id) {
  std::optional<SimWindow> closed = closeWindow(world_, id);
  if (!closed) {
    warn("no window " + id + " to close");
    return;
  }
  // Closing takes the record away, while a crash leaves it in storage to go stale.
  removeFile(inStorage(registryFileName(id)));
  if (auto child = children_.find(id); child != children_.end()) {
    stopWindowProcess(child->second);
    children_.erase(child);
  }
  say("closed " + id);
}

void Simulator::crash(SimWindow& window) {
  window.crashed = true;
  if (auto child = children_.find(window.id); child != children_.end()) {
    stopWindowProcess(child->second);
    // stopWindowProcess has already reaped the child, so its pid may be reused; keeping the entry
    // could later signal a stranger.
    children_.erase(child);
  }
  say(window.id + " crashed: its file stays and is no longer refreshed");
}

void Simulator::noticeEndedProcesses() {
  for (pid_t pid : reapEndedWindowProcesses()) {
    // The map is keyed by window id, so the pid has to be searched for among the values.
    auto child = std::find_if(children_.begin(), children_.end(),
                              [&](const auto& entry) { return entry.second == pid; });
    if (child == children_.end()) continue;
    if (SimWindow* window = findWindow(world_, child->first)) window->crashed = true;
    // Must come before the erase, which destroys the id that child->first refers to.
    say(child->first + "'s process ended: its file is no longer refreshed");
    children_.erase(child);
  }
}

void Simulator::markAllForWriting() {
  for (SimWindow& window : world_.windows) window.writtenSecond = -1;
}

void Simulator::apply(const ScenarioEvent& event) {
  using Kind = ScenarioEvent::Kind;
  char at[32];
  // %g drops trailing zeros, so 3.0 prints as "3" and 2.5 as "2.5".
  std::snprintf(at, sizeof at, "%g", event.at);
  say(std::string("scenario event at ") + at + " s");
  if (event.kind == Kind::Quit) {
    quit_ = true;
    return;
  }
  if (event.kind == Kind::Control) {
    // Otherwise the next step would overwrite the scenario's control record with an enabled one.
    keepEnabled_ = false;
    writeControl(event.enabled, event.labelLength, nowMs());
    return;
  }
  if (event.kind == Kind::Focus) {
    // An absent target cannot fail, so the dereference in the warning is reached only when a
    // target is present.
    if (!focusWindow(world_, event.focusTarget))
      warn("no window " + *event.focusTarget + " to focus");
    markAllForWriting();
    return;
  }
  if (event.kind == Kind::AddWindow) {
    static_cast<void>(open(event.window, event.projects, event.focused, event.target));
    return;
  }
  if (event.kind == Kind::RemoveWindow) {
    close(event.window);
    return;
  }
  // The remaining kinds change an existing window, so one lookup and one warning serve them all.
  SimWindow* window = findWindow(world_, event.window);
  if (window == nullptr) {
    warn("no window " + event.window + " for this event");
    return;
  }
  // Makes the change visible in this step instead of up to two seconds later; for a stale or
  // crashed window it has no effect, because isLive is tested first.
  window->writtenSecond = -1;
  switch (event.kind) {
    case Kind::Agent:
      window->agent.mode = event.status ? AgentSetting::Mode::Fixed : AgentSetting::Mode::Absent;
      window->agent.status = event.status.value_or("");
      // Overwritten even when empty, so an agent event without a folder drops the earlier one.
      window->agent.folder = event.agentFolder;
      break;
    case Kind::FreezeAgent:
      window->agentFrozen = true;
      break;
    case Kind::CrashWindow:
      crash(*window);
      break;
    case Kind::Stale:
      window->refreshing = false;
      break;
    case Kind::Refresh:
      // Does not revive a crashed window, because isLive also requires crashed to be false.
      window->refreshing = true;
      break;
    case Kind::AddProject: {
      SimProject added = project(event.name);
      makeFolder(added.folder);
      window->projects.push_back(added);
      break;
    }
    case Kind::RemoveProject: {
      auto& projects = window->projects;
      // Names need not be unique within a window; only the first match goes, and its folder stays
      // on disk.
      auto removed = std::find_if(projects.begin(), projects.end(),
                                  [&](const SimProject& p) { return p.name == event.name; });
      if (removed == projects.end()) {
        warn(window->id + " shows no project " + event.name);
      } else {
        projects.erase(removed);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace catalogsim
