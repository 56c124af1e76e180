// Window records for the model's tests: a desktop window with projects, agent fresh at kNow.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "WindowEntries.h"
#include "protocol/Records.h"

namespace zumi::testing_records {

// Builds window records stamped with the fixed time kNow, so that tests can place their own clock
// relative to it.
inline constexpr double kNow = 1'700'000'000'000.0;

inline WindowEntry desktopWindow(std::string id, std::vector<Project> projects,
                                 bool menuBar = true) {
  // Built before the call below moves id away; afterwards the content of id would be unspecified.
  std::string target = "file:///targets/" + id;
  return fake::windowEntry({.id = std::move(id),
                            .time = kNow,
                            .target = std::move(target),
                            .menuBar = menuBar,
                            .labelLength = 4,
                            .agentTime = kNow,
                            .projects = std::move(projects)});
}

// Leaves labelLength, agentTime and projects at their defaults. Plain windows share one target,
// whatever their id.
inline WindowEntry plainWindow(std::string id) {
  return fake::windowEntry(
      {.id = std::move(id), .time = kNow, .target = "file:///plain", .desktop = false});
}

}  // namespace zumi::testing_records
