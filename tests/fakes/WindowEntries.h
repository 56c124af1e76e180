// Window records as values for every test: a case names the fields it is about, the builder
// chooses the rest once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "protocol/Records.h"

namespace zumi::fake {

// The fields of a record; `desktop` false leaves the record without a desktop part, and then the
// desktop fields below it are not used.
struct WindowSpec {
  std::string id = "w";
  std::int32_t pid = 100;
  double time = 1000;
  std::string target = "file:///p";
  std::optional<Agent> agent;
  bool desktop = true;
  std::int64_t protocol = 1;
  bool menuBar = false;
  std::int64_t labelLength = 0;
  bool focused = false;
  double agentTime = 0;
  std::vector<Project> projects;
  std::optional<Creation> creation;
};

inline WindowEntry windowEntry(WindowSpec spec) {
  WindowEntry entry{.id = std::move(spec.id),
                    .pid = spec.pid,
                    .time = spec.time,
                    .target = std::move(spec.target),
                    .agent = std::move(spec.agent),
                    .desktop = std::nullopt};
  if (spec.desktop) {
    entry.desktop = Desktop{.protocol = spec.protocol,
                            .menuBar = spec.menuBar,
                            .labelLength = spec.labelLength,
                            .focused = spec.focused,
                            .agentTime = spec.agentTime,
                            .projects = std::move(spec.projects),
                            .creation = std::move(spec.creation)};
  }
  return entry;
}

// Projects with these names, each in the folder "/p/" followed by its name.
inline std::vector<Project> projectsNamed(const std::vector<std::string>& names) {
  std::vector<Project> projects;
  for (const std::string& name : names) projects.push_back({"/p/" + name, name});
  return projects;
}

}  // namespace zumi::fake
