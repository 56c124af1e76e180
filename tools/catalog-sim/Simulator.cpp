// The simulator's shell: start, the step of each second, registry and control writes, the end.
#include "catalog-sim/Simulator.h"

#include <chrono>

#include "catalog-sim/AgentCycle.h"
#include "catalog-sim/ControlRecord.h"
#include "catalog-sim/HeartbeatSummary.h"
#include "catalog-sim/SimFiles.h"
#include "catalog-sim/SimLog.h"
#include "catalog-sim/WindowProcess.h"

namespace catalogsim {

// Drives the simulated windows through time: start prepares directories and windows, step is then
// called with growing seconds, and finish cleans up. Within a step, ended processes, due events
// and creation requests change the World before writeRecords turns it into files, so each change
// shows up in the same pass. A window's writtenSecond decides when its record is due, and
// wall-clock time from here stamps the records while the caller's elapsed time drives the
// schedule.
double nowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

// keepEnabled_ reads options_ after the move, which works because members are initialised in
// declaration order and options_ is declared first.
Simulator::Simulator(Options options, std::vector<ScenarioEvent> events)
    : options_(std::move(options)),
      events_(std::move(events)),
      keepEnabled_(options_.keepEnabled) {}

std::string Simulator::inStorage(const std::string& name) const {
  return options_.storage + "/" + name;
}

SimProject Simulator::project(const std::string& name) const {
  return {options_.root + "/" + name, name};
}

zumi::Status Simulator::start() {
  for (const std::string& directory : {options_.storage, options_.root}) {
    if (zumi::Status made = makeDirectories(directory); !made.ok()) return made;
  }

  settings_.menuBar = options_.menuBar;
  settings_.labelLength = options_.labelLength;
  settings_.creation = options_.creation;
  settings_.groups = catalogGroups(options_.root);
  for (const std::string& folder : groupFolders(settings_.groups)) {
    // A group folder that cannot be made only costs a warning, whereas storage and root above are
    // required.
    if (zumi::Status made = makeDirectories(folder); !made.ok()) warn(made.error());
  }

  if (options_.control) writeControl(true, options_.controlLabelLength, nowMs());

  const std::vector<std::string> names =
      projectNames(options_.windows * options_.projectsPerWindow);
  for (int i = 0; i < options_.windows; ++i) {
    // With 3 projects per window, window index 2 takes names 6 to 8, so no two windows share a
    // generated project.
    const auto first = names.begin() + i * options_.projectsPerWindow;
    const std::vector<std::string> own(first, first + options_.projectsPerWindow);
    // The focused option counts from 1, so 0 leaves all the first windows unfocused.
    if (!open("", own, i + 1 == options_.focused, std::nullopt)) {
      return zumi::Status::failure("cannot open window " + std::to_string(i + 1));
    }
  }
  return zumi::Status::success();
}

std::optional<std::string> Simulator::agentStatus(const SimWindow& window, int second) const {
  switch (window.agent.mode) {
    case AgentSetting::Mode::Absent:
      return std::nullopt;
    case AgentSetting::Mode::Fixed:
      return window.agent.status;
    case AgentSetting::Mode::Cycle:
      break;
  }
  return cycledStatus(window.number, second);
}

void Simulator::writeRecords(int second, double now) {
  for (SimWindow& window : world_.windows) {
    if (!isLive(window)) continue;
    // A record written at second 4 is skipped at 5 and due at 6; -1 makes it due at once.
    if (window.writtenSecond >= 0 && second - window.writtenSecond < 2) continue;
    // A window frozen before its first write still gets one real time, which then stays.
    if (!window.agentFrozen || window.agentTime == 0) window.agentTime = now;
    const nlohmann::json record = windowRecord(window, agentStatus(window, second), settings_, now);
    zumi::Status written = writeAtomically(inStorage(registryFileName(window.id)), record.dump());
    if (!written.ok()) {
      warn(written.error());
      continue;
    }
    // Set only after success, so a failed write is tried again in the next step.
    window.writtenSecond = second;
  }
}

void Simulator::writeControl(bool enabled, const std::optional<std::int64_t>& labelLength,
                             double now) {
  zumi::Status written =
      writeAtomically(inStorage(kControlFileName), controlRecord(enabled, now, labelLength).dump());
  if (!written.ok()) warn(written.error());
}

bool Simulator::step(int second, double elapsed) {
  const double now = nowMs();
  // Comes first so that a window whose process was killed is not refreshed once more in this pass.
  noticeEndedProcesses();
  // Stops at the first event not yet due, so the events must be in time order; several due ones
  // are applied in one pass.
  while (nextEvent_ < events_.size() && events_[nextEvent_].at <= elapsed) {
    apply(events_[nextEvent_++]);
    if (quit_) return false;
  }
  if (settings_.creation) answerRequests(now);
  writeRecords(second, now);
  if (keepEnabled_) writeControl(true, options_.controlLabelLength, now);
  if (options_.printHeartbeat) say(heartbeatSummary(readFile(inStorage(kHeartbeatFileName)), now));
  return true;
}

void Simulator::finish() {
  // Crashed windows are still in the list, so the files they left behind go too; close has already
  // removed those of closed windows.
  for (const SimWindow& window : world_.windows) {
    removeFile(inStorage(registryFileName(window.id)));
  }
  for (const auto& [id, pid] : children_) stopWindowProcess(pid);
  children_.clear();
  for (const std::string& path : results_) removeFile(path);
  say("stopped; registry and result files removed");
}

}  // namespace catalogsim
