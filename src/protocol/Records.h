// The JSON records exchanged with the catalog extension, as plain values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zumi {

// Equality in these records is memberwise, so an absent `folder` differs from an empty one.
struct Agent {
  std::string status;
  std::optional<std::string> folder;
  friend bool operator==(const Agent&, const Agent&) = default;
};

struct Project {
  std::string folder;
  std::string name;
  friend bool operator==(const Project&, const Project&) = default;
};

// A tree held by value: each group owns its children, so copying a group copies its whole subtree,
// and comparing two groups recurses as deep as they nest. A vector may name the still incomplete
// type here.
struct CatalogGroup {
  std::string folder;
  std::string name;
  std::vector<CatalogGroup> children;
  friend bool operator==(const CatalogGroup&, const CatalogGroup&) = default;
};

struct Creation {
  std::int64_t protocol = 0;
  std::vector<CatalogGroup> groups;
  friend bool operator==(const Creation&, const Creation&) = default;
};

struct Desktop {
  std::int64_t protocol = 0;
  bool menuBar = false;
  std::int64_t labelLength = 0;
  bool focused = false;
  double agentTime = 0;
  std::vector<Project> projects;
  std::optional<Creation> creation;
  friend bool operator==(const Desktop&, const Desktop&) = default;
};

// One window registry file: one VS Code window.
struct WindowEntry {
  std::string id;
  // The default 0 is below the least pid readWindows accepts, so an entry whose pid was never set
  // is not listed.
  std::int32_t pid = 0;
  // In milliseconds on the clock readWindows uses; a time later than that clock's reading drops
  // the entry.
  double time = 0;
  std::string target;
  std::optional<Agent> agent;
  std::optional<Desktop> desktop;
  friend bool operator==(const WindowEntry&, const WindowEntry&) = default;
};

// The type itself does not tie `folder` and `error` together: both or neither may be present.
struct CreationResult {
  std::string id;
  std::optional<std::string> folder;
  std::optional<std::string> error;
  friend bool operator==(const CreationResult&, const CreationResult&) = default;
};

// The control file ".menubar-control.json".
struct Control {
  bool enabled = false;
  double time = 0;
  std::optional<std::int64_t> labelLength;
  friend bool operator==(const Control&, const Control&) = default;
};

}  // namespace zumi
