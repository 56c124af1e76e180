// The control file the extension writes to switch the application on or off.
#pragma once

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

namespace catalogsim {

inline constexpr const char* kControlFileName = ".menubar-control.json";

// {"enabled", "time"} and "labelLength" when one is given.
nlohmann::json controlRecord(bool enabled, double now,
                             const std::optional<std::int64_t>& labelLength);

}  // namespace catalogsim
