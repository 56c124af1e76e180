// The simulator's shell: applies the pure decisions to files and processes, step by step.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalog-sim/Options.h"
#include "catalog-sim/Scenario.h"
#include "catalog-sim/SimWorld.h"
#include "catalog-sim/WindowRecord.h"
#include "platform/Status.h"

namespace catalogsim {

class Simulator {
 public:
  Simulator(Options options, std::vector<ScenarioEvent> events);

  // Creates the directories, writes the control file and opens the first windows (their
  // files are written by the first step).
  zumi::Status start();

  // One pass of the loop at `second` whole seconds (`elapsed` exactly) since start: due
  // scenario events, creation requests, registry writes every 2 s, the control file with
  // --keep-enabled, the heartbeat summary. False once a scenario asked to quit.
  bool step(int second, double elapsed);

  // Removes the registry files and the result files written, and ends the window processes.
  void finish();

 private:
  std::string inStorage(const std::string& name) const;
  std::optional<std::string> open(std::string id, const std::vector<std::string>& names,
                                  bool focused, const std::optional<std::string>& target);
  std::optional<std::string> open(std::string id, std::vector<SimProject> projects, bool focused,
                                  const std::optional<std::string>& target);
  void close(const std::string& id);
  void crash(SimWindow& window);
  void noticeEndedProcesses();
  void apply(const ScenarioEvent& event);
  void answerRequests(double now);
  void writeRecords(int second, double now);
  void writeControl(bool enabled, const std::optional<std::int64_t>& labelLength, double now);
  void markAllForWriting();
  SimProject project(const std::string& name) const;
  std::optional<std::string> agentStatus(const SimWindow& window, int second) const;

  Options options_;
  std::vector<ScenarioEvent> events_;
  std::size_t nextEvent_ = 0;
  World world_;
  RecordSettings settings_;
  std::map<std::string, pid_t> children_;  // window id → its child process
  std::set<std::string> results_;          // result files written
  bool keepEnabled_ = false;
  bool quit_ = false;
};

// Milliseconds since the epoch, fraction kept.
double nowMs();

}  // namespace catalogsim
