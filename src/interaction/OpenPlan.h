// What a switch to a project's window does, decided from what is known when it starts.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Processes.h"
#include "protocol/Records.h"

namespace zumi {

// What the controller has gathered for a switch to `folder`.
struct OpenFacts {
  std::string attemptId;
  double nowMs = 0;
  std::string folder;
  std::optional<WindowEntry> window;      // the record chosen for the folder
  bool targetExists = false;              // the record's target, as a path, exists
  std::optional<std::string> executable;  // VS Code's executable, when the file is executable
  std::optional<int> editorPid;           // the running VS Code, absent when it is not running
  bool trusted = false;                   // window detection may use the accessibility layer
  bool windowBound = false;               // the record is bound to one of VS Code's windows
  std::vector<std::string> environment;   // this program's environment
};

// The switch stops: the user may be told why, and the strip may be refreshed first.
struct OpenRefusal {
  bool tickFirst = false;
  std::optional<std::string> alert;
  friend bool operator==(const OpenRefusal&, const OpenRefusal&) = default;
};

// The switch goes on: the bound window is raised (un-minimised first when it is minimised),
// then the child asks VS Code to show the target.
struct OpenLaunch {
  bool raiseBoundWindow = false;
  std::optional<std::string> axRestore;  // the "axRestore" note when the window is not raised
  ChildSpec child;
  friend bool operator==(const OpenLaunch&, const OpenLaunch&) = default;
};

struct OpenPlan {
  nlohmann::json lastSwitch;  // the attempt's record as far as the plan takes it
  std::variant<OpenRefusal, OpenLaunch> action;
};

// Why a switch is not even attempted: "busy" while a child runs, "throttled" right after one
// started; absent when it may go on.
std::optional<std::string> openIgnored(bool launching, double nowMs, double lastOpenMs);

// The plan of a switch: the first refusal that applies (no record for the folder, a target that
// is no file path or no longer exists, no VS Code executable, VS Code not running), else the
// launch of VS Code's executable with "--new-window" and the target in the child environment.
OpenPlan planOpen(const OpenFacts& facts);

}  // namespace zumi
