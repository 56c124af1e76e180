// The protocol records written back as JSON.
#include "RecordEncoding.h"

namespace zumi::fuzz {
namespace {

using Json = nlohmann::json;

// Calls itself for each child, so the recursion is as deep as the groups are nested. A group
// without children gets an empty array, not a missing key.
Json encodeGroup(const CatalogGroup& group) {
  Json children = Json::array();
  for (const CatalogGroup& child : group.children) children.push_back(encodeGroup(child));
  return {{"folder", group.folder}, {"name", group.name}, {"children", std::move(children)}};
}

Json encodeDesktop(const Desktop& desktop) {
  Json projects = Json::array();
  for (const Project& project : desktop.projects) {
    // The library turns a braced list into an object when each element is a pair starting with a
    // string, so this appends one object per project.
    projects.push_back({{"folder", project.folder}, {"name", project.name}});
  }
  Json object = {{"protocol", desktop.protocol},       {"menuBar", desktop.menuBar},
                 {"labelLength", desktop.labelLength}, {"focused", desktop.focused},
                 {"agentTime", desktop.agentTime},     {"projects", std::move(projects)}};
  // An absent creation leaves no key, while one without groups is written with an empty array, so
  // the two stay distinguishable.
  if (desktop.creation) {
    Json groups = Json::array();
    for (const CatalogGroup& group : desktop.creation->groups) groups.push_back(encodeGroup(group));
    object["creation"] = {{"protocol", desktop.creation->protocol}, {"groups", std::move(groups)}};
  }
  return object;
}

}  // namespace

Json encode(const WindowEntry& entry) {
  Json object = {
      {"id", entry.id}, {"pid", entry.pid}, {"time", entry.time}, {"target", entry.target}};
  if (entry.agent) {
    object["agent"] = {{"status", entry.agent->status}};
    // The agent's folder is optional by itself: an agent without one is written with its status
    // alone.
    if (entry.agent->folder) object["agent"]["folder"] = *entry.agent->folder;
  }
  if (entry.desktop) object["desktop"] = encodeDesktop(*entry.desktop);
  return object;
}

Json encode(const Control& control) {
  Json object = {{"enabled", control.enabled}, {"time", control.time}};
  if (control.labelLength) object["labelLength"] = *control.labelLength;
  return object;
}

Json encode(const CreationResult& result) {
  // The double braces matter: with a single pair of braces the library would build the array
  // ["id", ...] instead of an object.
  Json object = {{"id", result.id}};
  if (result.folder) object["folder"] = *result.folder;
  if (result.error) object["error"] = *result.error;
  return object;
}

}  // namespace zumi::fuzz
