// Entries of the "windowDetection" diagnostics, and the record of one detection.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "text/Canonical.h"

namespace zumi {

// The "lastAXError" value: the attribute whose read failed and the error code.
nlohmann::json axErrorRecord(std::string_view attribute, int code);

// What one detection saw once VS Code was found running.
struct DetectionSeen {
  bool editorActive = false;
  std::vector<std::string> focusedIds;              // the focused registry records
  std::vector<std::string> mappedIds;               // the records bound to a window
  std::map<std::string, bool, TextLess> minimized;  // the states read, by record id
};

// The "windowDetection" record: the `notes` made while reading ("lastAXError",
// "titleMappedIDs"), "accessibilityTrusted", and with `seen` "editorActive",
// "focusedRegistryIDs", "mappedWindowIDs" and "minimizedByWindowID".
nlohmann::json detectionRecord(bool trusted, const std::optional<DetectionSeen>& seen,
                               nlohmann::json notes);

}  // namespace zumi
