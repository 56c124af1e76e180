// Entries of the "windowDetection" diagnostics.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace zumi {

// The "lastAXError" value: the attribute whose read failed and the error code.
nlohmann::json axErrorRecord(std::string_view attribute, int code);

}  // namespace zumi
