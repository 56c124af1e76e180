// Parsing scenario files.
#include "catalog-sim/Scenario.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "catalog-sim/CreationRequest.h"
#include "catalog-sim/SimWorld.h"

namespace catalogsim {

namespace {

using Kind = ScenarioEvent::Kind;
using json = nlohmann::json;

// Parses scenario JSON into a list of events sorted by time, or reports the first event that is
// wrong. Each event is checked in stages: its time, its kind through this table, its window if the
// kind needs one, then the keys of that kind. Problems are returned as sentence endings, to which
// the caller adds the event's number. A new kind needs an entry in this table and, if it has keys
// of its own, a case in the switch.
const std::map<std::string, Kind>& kinds() {
  static const std::map<std::string, Kind> table = {
      {"agent", Kind::Agent},
      {"freeze-agent", Kind::FreezeAgent},
      {"focus", Kind::Focus},
      {"add-window", Kind::AddWindow},
      {"remove-window", Kind::RemoveWindow},
      {"crash-window", Kind::CrashWindow},
      {"stale", Kind::Stale},
      {"refresh", Kind::Refresh},
      {"add-project", Kind::AddProject},
      {"remove-project", Kind::RemoveProject},
      {"control", Kind::Control},
      {"quit", Kind::Quit},
  };
  return table;
}

// Reads one event; returns the problem, or the empty text when the event is fine.
std::string readEvent(const json& item, ScenarioEvent& event) {
  if (!item.is_object()) return "is not an object";
  // The contains test must come first, because indexing a const object with a missing key is
  // undefined.
  if (!item.contains("at") || !item["at"].is_number() || item["at"].get<double>() < 0) {
    return "needs \"at\": seconds (a number, 0 or more)";
  }
  event.at = item["at"].get<double>();
  if (!item.contains("do") || !item["do"].is_string()) return "needs \"do\": the kind of event";
  auto kind = kinds().find(item["do"].get<std::string>());
  if (kind == kinds().end()) return "has an unknown \"do\": " + item["do"].dump();
  event.kind = kind->second;

  // False means missing or not text, and leaves out untouched.
  auto text = [&](const char* key, std::string& out) {
    if (!item.contains(key) || !item[key].is_string()) return false;
    out = item[key].get<std::string>();
    return true;
  };
  // A missing key and null both count as fine and leave out absent; only a value of another type
  // is a problem.
  auto optionalText = [&](const char* key, std::optional<std::string>& out) {
    if (!item.contains(key) || item[key].is_null()) return true;
    if (!item[key].is_string()) return false;
    out = item[key].get<std::string>();
    return true;
  };
  // Focus may name no window and AddWindow may leave the id to be chosen, so both read "window" in
  // the switch instead.
  const bool needsWindow = event.kind != Kind::Focus && event.kind != Kind::AddWindow &&
                           event.kind != Kind::Control && event.kind != Kind::Quit;
  if (needsWindow && (!text("window", event.window) || !usableWindowId(event.window))) {
    return "needs \"window\": a window id";
  }

  switch (event.kind) {
    case Kind::Agent:
      // The key must be present even though null is allowed, so "no agent" has to be written out
      // and a forgotten status is reported.
      if (!item.contains("status")) return "needs \"status\": a status word or null";
      if (!optionalText("status", event.status)) return "has a \"status\" that is not text";
      if (item.contains("folder") && !text("folder", event.agentFolder)) {
        return "has a \"folder\" that is not text";
      }
      break;
    case Kind::Focus:
      if (!optionalText("window", event.focusTarget)) return "has a \"window\" that is not text";
      break;
    case Kind::AddWindow:
      if (item.contains("window") &&
          (!text("window", event.window) || !usableWindowId(event.window))) {
        return "has an unusable \"window\" id";
      }
      // The list itself is required but may be empty, which gives a window without projects.
      if (!item.contains("projects") || !item["projects"].is_array()) {
        return "needs \"projects\": a list of names";
      }
      for (const json& name : item["projects"]) {
        // The type test guards the get call, which would throw on anything but text.
        if (!name.is_string() || !usableFolderName(name.get<std::string>())) {
          return "has a project name that cannot be a folder name";
        }
        event.projects.push_back(name.get<std::string>());
      }
      if (item.contains("focused")) {
        if (!item["focused"].is_boolean()) return "has a \"focused\" that is not true or false";
        event.focused = item["focused"].get<bool>();
      }
      if (!optionalText("target", event.target)) return "has a \"target\" that is not text";
      break;
    case Kind::AddProject:
    case Kind::RemoveProject:
      if (!text("name", event.name) || !usableFolderName(event.name)) {
        return "needs \"name\": a project name that can be a folder name";
      }
      break;
    case Kind::Control:
      if (!item.contains("enabled") || !item["enabled"].is_boolean()) {
        return "needs \"enabled\": true or false";
      }
      event.enabled = item["enabled"].get<bool>();
      if (item.contains("labelLength") && !item["labelLength"].is_null()) {
        // A number written as 4.0 is refused, since JSON parsing stores it as floating point.
        if (!item["labelLength"].is_number_integer())
          return "has a \"labelLength\" that is not whole";
        event.labelLength = item["labelLength"].get<std::int64_t>();
      }
      break;
    // The remaining kinds carry nothing beyond the window checked above, or nothing at all for
    // Quit.
    default:
      break;
  }
  return {};
}

}  // namespace

Checked<std::vector<ScenarioEvent>> parseScenario(const std::string& text) {
  using Result = Checked<std::vector<ScenarioEvent>>;
  const json document = json::parse(text, nullptr, false);
  if (document.is_discarded()) return Result::failure("the scenario is not JSON");
  if (!document.is_object() || !document.contains("events") || !document["events"].is_array()) {
    return Result::failure("the scenario needs {\"events\": [...]}");
  }
  std::vector<ScenarioEvent> events;
  for (std::size_t i = 0; i < document["events"].size(); ++i) {
    ScenarioEvent event;
    std::string problem = readEvent(document["events"][i], event);
    if (!problem.empty()) {
      // Counts from 1 in the order of the file, since sorting happens only after all events have
      // been read.
      return Result::failure("scenario event " + std::to_string(i + 1) + " " + problem);
    }
    events.push_back(std::move(event));
  }
  // Stability matters for events with the same "at": they stay in file order, so an add-window can
  // be followed by an event on that window at the same second.
  std::stable_sort(events.begin(), events.end(),
                   [](const ScenarioEvent& a, const ScenarioEvent& b) { return a.at < b.at; });
  return Result::of(std::move(events));
}

}  // namespace catalogsim
