// Building the control file's content.
#include "catalog-sim/ControlRecord.h"

namespace catalogsim {

// Builds the control file's JSON object, omitting the "labelLength" key rather than writing null
// when no length is given.
nlohmann::json controlRecord(bool enabled, double now,
                             const std::optional<std::int64_t>& labelLength) {
  nlohmann::json control = {{"enabled", enabled}, {"time", now}};
  if (labelLength) control["labelLength"] = *labelLength;
  return control;
}

}  // namespace catalogsim
