// Which window records report that their VS Code window has the focus.
#include "interaction/FocusedRecords.h"

namespace zumi {

bool isFocused(const WindowEntry& window) {
  return window.desktop && window.desktop->focused;
}

std::vector<WindowEntry> focusedRecords(const std::vector<WindowEntry>& windows) {
  std::vector<WindowEntry> focused;
  for (const WindowEntry& window : windows) {
    if (isFocused(window)) focused.push_back(window);
  }
  return focused;
}

}  // namespace zumi
