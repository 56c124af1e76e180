// Choosing the window record to switch to for a project folder.
#include "interaction/WindowChoice.h"

#include <algorithm>

#include "interaction/FocusedRecords.h"
#include "text/Canonical.h"

namespace zumi {

namespace {

// Finds a window that lists a folder, trying the focused ones first. The search reorders pointers
// into the caller's list, so the list stays as it is and only the match is copied.
bool listsFolder(const WindowEntry& window, std::string_view folder) {
  if (!window.desktop) return false;
  return std::ranges::any_of(window.desktop->projects, [folder](const Project& project) {
    return textEqual(project.folder, folder);
  });
}

}  // namespace

std::optional<WindowEntry> chooseWindow(const std::vector<WindowEntry>& windows,
                                        std::string_view folder) {
  std::vector<const WindowEntry*> order;
  for (const WindowEntry& window : windows) order.push_back(&window);
  // Stable, so each group keeps its order: A, B, C with B focused becomes B, A, C.
  std::ranges::stable_partition(order,
                                [](const WindowEntry* window) { return isFocused(*window); });
  for (const WindowEntry* window : order) {
    if (listsFolder(*window, folder)) return *window;
  }
  return std::nullopt;
}

}  // namespace zumi
