// Choices over the managed windows.
#include "backends/x11/ClientWindow.h"

#include <algorithm>

namespace zumi {

std::vector<std::uint32_t> topFirst(const std::vector<std::uint32_t>& clientList,
                                    const std::vector<std::uint32_t>& stacking) {
  std::vector<std::uint32_t> ordered;
  ordered.reserve(clientList.size());
  const auto listed = [&](std::uint32_t id, const std::vector<std::uint32_t>& list) {
    return std::find(list.begin(), list.end(), id) != list.end();
  };
  // Read from the back because the stacking list runs bottom to top. With clientList {1, 2, 3} and
  // stacking {3, 9, 1}, this loop takes 1, skips 9 as no longer managed and takes 3; the next loop
  // adds 2, giving {1, 3, 2}. The check against `ordered` keeps a repeated id from appearing
  // twice.
  for (auto window = stacking.rbegin(); window != stacking.rend(); ++window) {
    if (listed(*window, clientList) && !listed(*window, ordered)) ordered.push_back(*window);
  }
  for (const std::uint32_t window : clientList) {
    if (!listed(window, ordered)) ordered.push_back(window);
  }
  return ordered;
}

std::vector<ClientWindow> windowsOfProcess(const std::vector<ClientWindow>& clients, int pid) {
  std::vector<ClientWindow> windows;
  // A pid of 0 or below matches nothing; past this point the cast to unsigned cannot turn a
  // negative number into a large pid.
  if (pid < 1) return windows;
  for (const ClientWindow& window : clients) {
    if (window.pid && *window.pid == static_cast<std::uint32_t>(pid)) windows.push_back(window);
  }
  return windows;
}

bool allHidden(const std::vector<ClientWindow>& windows) {
  // The empty case is ruled out first because std::all_of is true for an empty range.
  return !windows.empty() && std::all_of(windows.begin(), windows.end(),
                                         [](const ClientWindow& window) { return window.hidden; });
}

bool containsWindow(const std::vector<ClientWindow>& windows, std::uint32_t id) {
  return std::any_of(windows.begin(), windows.end(),
                     [id](const ClientWindow& window) { return window.id == id; });
}

}  // namespace zumi
