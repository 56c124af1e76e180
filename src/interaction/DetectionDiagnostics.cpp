// Entries of the "windowDetection" diagnostics, and the record of one detection.
#include "interaction/DetectionDiagnostics.h"

namespace zumi {

// Builds the JSON of one detection: the record starts from the notes taken while reading, and the
// observed keys are written over them, so they win over a note of the same name.
nlohmann::json axErrorRecord(std::string_view attribute, int code) {
  return {{"attribute", std::string(attribute)}, {"code", code}};
}

nlohmann::json detectionRecord(bool trusted, const std::optional<DetectionSeen>& seen,
                               nlohmann::json notes) {
  // Notes that are no object give way to an empty one, since setting a key on an array, string or
  // number throws.
  nlohmann::json record = notes.is_object() ? std::move(notes) : nlohmann::json::object();
  record["accessibilityTrusted"] = trusted;
  // Without an observation the four keys below are absent, not empty.
  if (!seen) return record;
  record["editorActive"] = seen->editorActive;
  record["focusedRegistryIDs"] = seen->focusedIds;
  record["mappedWindowIDs"] = seen->mappedIds;
  nlohmann::json byId = nlohmann::json::object();
  for (const auto& [id, minimized] : seen->minimized) byId[id] = minimized;
  record["minimizedByWindowID"] = std::move(byId);
  return record;
}

}  // namespace zumi
