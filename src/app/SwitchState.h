// The switching state: the switch under way, the throttle, and the last click and switch.
#pragma once

#include <limits>

#include <nlohmann/json.hpp>

namespace zumi {

// Written only by the click, menu, request and switching operations (ControllerStripClick.cpp,
// ControllerMenuChoice.cpp, ControllerNextWaiting.cpp, ControllerOpenProject.cpp).
struct SwitchState {
  double lastOpen = -std::numeric_limits<double>::infinity();  // ms since the epoch
  bool launching = false;
  nlohmann::json lastClick = nlohmann::json::object();
  nlohmann::json lastSwitch = nlohmann::json::object();
};

}  // namespace zumi
