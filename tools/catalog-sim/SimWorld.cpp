// The simulated windows and their changes.
#include "catalog-sim/SimWorld.h"

#include <algorithm>
#include <array>

#include "catalog-sim/FileUrl.h"

namespace catalogsim {

// Names, looks up and changes the simulated windows purely in memory, touching no file or process.
// openWindow appends to the World's vector and returns a pointer into it, which a later openWindow
// or closeWindow can invalidate, so callers should keep the id rather than the pointer. Lookups,
// focus changes and closing all go by id, which openWindow keeps unique.
std::string registryFileName(const std::string& windowId) {
  return windowId + ".json";
}

std::string requestFileName(const std::string& windowId) {
  return ".menubar-create-" + windowId + ".json";
}

// The id is built into file names, so a slash would point into another directory.
bool usableWindowId(const std::string& id) {
  return !id.empty() && id.front() != '.' && id.find('/') == std::string::npos &&
         id.find('\0') == std::string::npos;
}

std::vector<std::string> projectNames(int count) {
  // Mixed scripts, spaces and shared prefixes make the labels worth looking at.
  static const std::array<const char*, 12> kNames = {
      "Orion",  "Вега",   "Lyra Notes", "Андромеда", "Orion Web", "Pegasus",
      "Сириус", "Altair", "Polaris",    "Феникс",    "Capella",   "Draco"};
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    const auto index = static_cast<std::size_t>(i);
    std::string name = kNames[index % kNames.size()];
    // Index 12 wraps round to "Orion" and gets the suffix 12 / 12 + 1 = 2, giving "Orion 2"; the
    // first twelve names stay bare.
    if (index >= kNames.size()) name += " " + std::to_string(index / kNames.size() + 1);
    names.push_back(name);
  }
  return names;
}

SimWindow* findWindow(World& world, const std::string& id) {
  auto it = std::find_if(world.windows.begin(), world.windows.end(),
                         [&](const SimWindow& window) { return window.id == id; });
  return it == world.windows.end() ? nullptr : &*it;
}

SimWindow* openWindow(World& world, std::string id, std::vector<SimProject> projects,
                      const std::string& root) {
  const int number = world.opened + 1;
  if (id.empty()) id = "win-" + std::to_string(number);
  if (!usableWindowId(id) || findWindow(world, id) != nullptr) return nullptr;
  // Advanced only once the id is accepted, so a refused window uses up no number; closing a window
  // does not lower it.
  world.opened = number;
  SimWindow window;
  window.id = id;
  window.number = number;
  if (projects.size() == 1) {
    window.target = fileUrl(projects.front().folder);
  } else {
    window.workspaceFile = root + "/" + id + ".code-workspace";
    window.target = fileUrl(window.workspaceFile);
  }
  window.projects = std::move(projects);
  world.windows.push_back(std::move(window));
  return &world.windows.back();
}

bool focusWindow(World& world, const std::optional<std::string>& id) {
  if (id && findWindow(world, *id) == nullptr) return false;
  // With an absent id the right side is false for each window, which clears the focus everywhere.
  for (SimWindow& window : world.windows) window.focused = id && window.id == *id;
  return true;
}

std::optional<SimWindow> closeWindow(World& world, const std::string& id) {
  auto it = std::find_if(world.windows.begin(), world.windows.end(),
                         [&](const SimWindow& window) { return window.id == id; });
  if (it == world.windows.end()) return std::nullopt;
  // Moved out first, because erase destroys the element and shifts the later ones.
  SimWindow closed = std::move(*it);
  world.windows.erase(it);
  return closed;
}

bool isLive(const SimWindow& window) {
  return window.refreshing && !window.crashed;
}

}  // namespace catalogsim
