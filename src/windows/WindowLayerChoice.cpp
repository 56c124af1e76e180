// Choosing the window layer at start-up.
#include "windows/WindowLayerChoice.h"

namespace zumi {

// Walks the candidates in order of preference and returns the last one without calling its
// `serves`.
std::size_t chooseWindowLayer(const std::vector<LayerCandidate>& candidates) {
  // Adding to the index, not subtracting from the size, avoids wrap-around for an empty list.
  for (std::size_t index = 0; index + 1 < candidates.size(); ++index) {
    const std::function<bool()>& serves = candidates[index].serves;
    if (!serves || serves()) return index;
  }
  return candidates.empty() ? 0 : candidates.size() - 1;
}

bool namesCompositor(const char* waylandDisplay) {
  return waylandDisplay != nullptr && waylandDisplay[0] != '\0';
}

}  // namespace zumi
