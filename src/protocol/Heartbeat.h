// The heartbeat file's content: the 18 values of a snapshot and their JSON object.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zumi {

using Json = nlohmann::json;

// One snapshot of what the heartbeat reports, fallbacks already applied.
struct HeartbeatValues {
  std::int64_t protocol = 1;
  std::int32_t pid = 0;
  double time = 0;  // ms since the epoch, fraction kept
  bool standalone = false;
  std::int64_t connectedWindows = 0;
  std::int64_t projects = 0;
  bool statusItemVisible = false;
  bool buttonWindowVisible = false;
  std::string buttonTitle;
  std::vector<std::string> buttonTitles;
  std::int64_t statusItemCount = 0;
  std::string buttonFrame;
  std::string screen;
  std::string version;
  bool launching = false;
  Json lastClick = Json::object();
  Json lastSwitch = Json::object();
  Json windowDetection = Json::object();
};

// The heartbeat object with exactly its 18 keys. The diagnostics dictionaries go in unchanged;
// a value that is not an object (which no producer makes) is written as an empty object so that
// the key keeps its type.
Json heartbeatJson(const HeartbeatValues& values);

// Compact JSON text without options; absent when the value cannot be serialised (ill-formed
// UTF-8 in a text).
std::optional<std::string> serializeJson(const Json& value);

}  // namespace zumi
