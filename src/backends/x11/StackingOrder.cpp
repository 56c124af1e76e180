// The order of the managed windows.
#include "backends/x11/StackingOrder.h"

#include <algorithm>

namespace zumi {

// Builds the order in two passes, each checking what is already in the result, so a window
// repeated in either list appears once.
std::vector<std::uint32_t> topFirst(const std::vector<std::uint32_t>& clientList,
                                    const std::vector<std::uint32_t>& stacking) {
  std::vector<std::uint32_t> ordered;
  ordered.reserve(clientList.size());
  const auto listed = [&](std::uint32_t id, const std::vector<std::uint32_t>& list) {
    return std::find(list.begin(), list.end(), id) != list.end();
  };
  for (auto window = stacking.rbegin(); window != stacking.rend(); ++window) {
    // With clientList {1, 2, 3} and stacking {3, 9, 1}, this pass gives 1, 3 and drops 9; the next
    // appends 2.
    if (listed(*window, clientList) && !listed(*window, ordered)) ordered.push_back(*window);
  }
  for (const std::uint32_t window : clientList) {
    if (!listed(window, ordered)) ordered.push_back(window);
  }
  return ordered;
}

}  // namespace zumi
