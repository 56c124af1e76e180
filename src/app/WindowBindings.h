// Which VS Code window each registry window is, as the accessibility layer told it.
#pragma once

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "interaction/FocusCandidate.h"
#include "platform/Accessibility.h"
#include "text/Canonical.h"

namespace zumi {

// Written only by window detection (ControllerWindowDetection.cpp) and the attribute reads it
// shares with switching, which note their failures in `windowDetection`.
struct WindowBindings {
  std::map<std::string, AXElement, TextLess> nativeWindows;
  std::optional<FocusCandidate> focusCandidate;
  nlohmann::json windowDetection = nlohmann::json::object();
};

}  // namespace zumi
