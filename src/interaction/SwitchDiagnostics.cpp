// The "lastSwitch" diagnostics of a window switch, key by key.
#include "interaction/SwitchDiagnostics.h"

#include <algorithm>

#include "interaction/FocusedRecords.h"
#include "text/Canonical.h"

namespace zumi {

// Keeps the JSON record of a switch attempt: it is started with an id, the chosen window is added
// in place, and the follow-up keys are worked out separately from a list of windows. The id lets
// isSameAttempt tell whether a late result still belongs to the record at hand.
nlohmann::json switchStart(const std::string& id, double timeMs, const std::string& folder) {
  return {{"id", id}, {"time", timeMs}, {"folder", folder}, {"stage", "resolve-window"}};
}

void addChosenWindow(nlohmann::json& lastSwitch, const WindowEntry& window) {
  lastSwitch["windowID"] = window.id;
  lastSwitch["windowPID"] = window.pid;
  lastSwitch["target"] = window.target;
  lastSwitch["stage"] = "validate-target";
}

bool isSameAttempt(const nlohmann::json& lastSwitch, std::string_view id) {
  if (!lastSwitch.is_object()) return false;
  const auto found = lastSwitch.find("id");
  // The type is tested before get_ref, which throws when the value is no string.
  return found != lastSwitch.end() && found->is_string() &&
         textEqual(found->get_ref<const std::string&>(), id);
}

nlohmann::json followUpKeys(const std::vector<WindowEntry>& windows, std::string_view windowID,
                            bool editorActive, bool editorHidden, double nowMs) {
  const auto record = std::ranges::find_if(
      windows, [windowID](const WindowEntry& window) { return textEqual(window.id, windowID); });
  // Guards the dereference below: without a match `record` is the end iterator, and
  // "selectedWindowFocused" is false without reading it.
  const bool registered = record != windows.end();
  return {{"windowStillRegistered", registered},
          {"selectedWindowFocused", registered && isFocused(*record)},
          {"editorActive", editorActive},
          {"editorHidden", editorHidden},
          {"checkedAt", nowMs}};
}

}  // namespace zumi
