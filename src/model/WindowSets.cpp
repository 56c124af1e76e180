// Desktop and strip windows among the live window records.
#include "model/WindowSets.h"

#include <algorithm>
#include <iterator>

namespace zumi {

// Filters window records by their optional desktop part. The strip test builds on the desktop
// test, so stripWindows gives a subset of desktopWindows.
bool isDesktopWindow(const WindowEntry& window) {
  // The presence check comes first because reading through an empty optional is undefined;
  // protocol 2 fails the equality.
  return window.desktop.has_value() && window.desktop->protocol == kDesktopProtocol;
}

bool isStripWindow(const WindowEntry& window) {
  // Short-circuiting keeps menuBar unread when there is no desktop part.
  return isDesktopWindow(window) && window.desktop->menuBar;
}

std::vector<WindowEntry> desktopWindows(const std::vector<WindowEntry>& windows) {
  std::vector<WindowEntry> result;
  std::copy_if(windows.begin(), windows.end(), std::back_inserter(result), isDesktopWindow);
  return result;
}

std::vector<WindowEntry> stripWindows(const std::vector<WindowEntry>& windows) {
  std::vector<WindowEntry> result;
  // Appends copies, so no match leaves the result empty.
  std::copy_if(windows.begin(), windows.end(), std::back_inserter(result), isStripWindow);
  return result;
}

}  // namespace zumi
