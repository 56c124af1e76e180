// Window records for the model's tests: a desktop window with projects, agent fresh at kNow.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "protocol/Records.h"

namespace zumi::testing_records {

inline constexpr double kNow = 1'700'000'000'000.0;

inline WindowEntry desktopWindow(std::string id, std::vector<Project> projects,
                                 bool menuBar = true) {
  WindowEntry window;
  window.id = id;
  window.pid = 100;
  window.time = kNow;
  window.target = "file:///targets/" + id;
  window.desktop = Desktop{.protocol = 1,
                           .menuBar = menuBar,
                           .labelLength = 4,
                           .focused = false,
                           .agentTime = kNow,
                           .projects = std::move(projects),
                           .creation = std::nullopt};
  return window;
}

inline WindowEntry plainWindow(std::string id) {
  WindowEntry window;
  window.id = std::move(id);
  window.pid = 100;
  window.time = kNow;
  window.target = "file:///plain";
  return window;
}

}  // namespace zumi::testing_records
