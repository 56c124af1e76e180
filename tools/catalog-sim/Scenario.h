// A scenario: timed events that change the simulated windows and the control file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalog-sim/Checked.h"

namespace catalogsim {

struct ScenarioEvent {
  enum class Kind {
    Agent,
    FreezeAgent,
    Focus,
    AddWindow,
    RemoveWindow,
    CrashWindow,
    Stale,
    Refresh,
    AddProject,
    RemoveProject,
    Control,
    Quit,
  };
  double at = 0;  // seconds since start
  Kind kind = Kind::Quit;
  std::string window;  // the window concerned; for AddWindow empty means the next "win-N"
  std::optional<std::string> focusTarget;   // Focus: absent means no window is focused
  std::optional<std::string> status;        // Agent: absent means no agent
  std::string agentFolder;                  // Agent
  std::vector<std::string> projects;        // AddWindow: project names
  bool focused = false;                     // AddWindow
  std::optional<std::string> target;        // AddWindow: replaces the computed target
  std::string name;                         // AddProject, RemoveProject
  bool enabled = true;                      // Control
  std::optional<std::int64_t> labelLength;  // Control
};

// Parses a scenario file: {"events": [...]}; the events come back ordered by "at" (stable).
Checked<std::vector<ScenarioEvent>> parseScenario(const std::string& text);

}  // namespace catalogsim
