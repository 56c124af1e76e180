// The heartbeat object and compact JSON serialisation.
#include "protocol/Heartbeat.h"

namespace zumi {
namespace {

// Hands back a reference, either to `value` itself or to the shared static empty object, so
// nothing is copied here. The result lives only as long as the argument, which suits the caller:
// it assigns from it at once.
const Json& dictionary(const Json& value) {
  static const Json empty = Json::object();
  return value.is_object() ? value : empty;
}

}  // namespace

Json heartbeatJson(const HeartbeatValues& values) {
  Json object = Json::object();
  object["protocol"] = values.protocol;
  object["pid"] = values.pid;
  object["time"] = values.time;
  object["standalone"] = values.standalone;
  object["connectedWindows"] = values.connectedWindows;
  object["projects"] = values.projects;
  object["statusItemVisible"] = values.statusItemVisible;
  object["buttonWindowVisible"] = values.buttonWindowVisible;
  object["buttonTitle"] = values.buttonTitle;
  // Set before the loop so that a snapshot without titles still carries the key, as `[]`.
  object["buttonTitles"] = Json::array();
  for (const std::string& title : values.buttonTitles) object["buttonTitles"].push_back(title);
  object["statusItemCount"] = values.statusItemCount;
  object["buttonFrame"] = values.buttonFrame;
  object["screen"] = values.screen;
  object["version"] = values.version;
  object["launching"] = values.launching;
  object["lastClick"] = dictionary(values.lastClick);
  object["lastSwitch"] = dictionary(values.lastSwitch);
  object["windowDetection"] = dictionary(values.windowDetection);
  return object;
}

// The catch takes in every exception, running out of memory included, so callers see one kind of
// failure. A NaN or infinite number is no failure: the library writes it as `null`.
std::optional<std::string> serializeJson(const Json& value) {
  try {
    return value.dump();  // compact; ill-formed UTF-8 throws type_error 316
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace zumi
