// Entries of the "windowDetection" diagnostics.
#include "interaction/DetectionDiagnostics.h"

#include <string>

namespace zumi {

nlohmann::json axErrorRecord(std::string_view attribute, int code) {
  return {{"attribute", std::string(attribute)}, {"code", code}};
}

}  // namespace zumi
