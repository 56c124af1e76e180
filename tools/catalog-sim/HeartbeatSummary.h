// A one-line summary of the application's heartbeat file, for demos.
#pragma once

#include <optional>
#include <string>

namespace catalogsim {

inline constexpr const char* kHeartbeatFileName = ".menubar-heartbeat.json";

// Summarises the heartbeat's bytes (absent: no file) as seen at `now` (ms since the epoch).
std::string heartbeatSummary(const std::optional<std::string>& bytes, double now);

}  // namespace catalogsim
