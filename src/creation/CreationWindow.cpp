// The choice of the creation window.
#include "creation/CreationWindow.h"

#include <algorithm>

namespace zumi {

// Picks the window for a creation request by filtering with `offersCreation` and sorting what
// remains by time, newest first.
bool offersCreation(const WindowEntry& window) {
  return window.desktop && window.desktop->creation &&
         window.desktop->creation->protocol == kCreationProtocol;
}

std::optional<WindowEntry> creationWindowFrom(const std::vector<WindowEntry>& windows) {
  std::vector<WindowEntry> offering;
  std::copy_if(windows.begin(), windows.end(), std::back_inserter(offering), offersCreation);
  // The sort must be stable to keep the list's order on ties: times 5, 9, 9 give the second
  // window.
  std::stable_sort(offering.begin(), offering.end(),
                   [](const WindowEntry& a, const WindowEntry& b) { return a.time > b.time; });
  if (offering.empty()) return std::nullopt;
  return offering.front();
}

}  // namespace zumi
