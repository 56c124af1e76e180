// Names of the program's own files in the storage directory.
#pragma once

#include <string>
#include <string_view>

namespace zumi {

inline constexpr std::string_view kControlFile = ".menubar-control.json";
inline constexpr std::string_view kHeartbeatFile = ".menubar-heartbeat.json";
inline constexpr std::string_view kLockFile = ".menubar.lock";
inline constexpr std::string_view kCreateRequestPrefix = ".menubar-create-";
inline constexpr std::string_view kResultSuffix = ".result";

// `directory` joined with `name` by one "/".
std::string pathIn(const std::string& directory, std::string_view name);

}  // namespace zumi
