// Choosing and clamping the label length.
#include "model/LabelLength.h"

#include <algorithm>

#include "model/WindowSets.h"

namespace zumi {

std::int64_t clampedLabelLength(std::int64_t length) {
  return std::clamp(length, kMinLabelLength, kMaxLabelLength);
}

std::optional<std::int64_t> chosenLabelLength(const std::optional<Control>& control,
                                              const std::vector<WindowEntry>& windows) {
  if (control.has_value() && control->labelLength.has_value()) {
    return clampedLabelLength(*control->labelLength);
  }
  std::vector<WindowEntry> candidates = stripWindows(windows);
  if (candidates.empty()) candidates = desktopWindows(windows);
  if (candidates.empty()) return std::nullopt;
  // The first of the newest: what a stable sort by time, newest first, puts in front.
  const auto newest =
      std::max_element(candidates.begin(), candidates.end(),
                       [](const WindowEntry& a, const WindowEntry& b) { return a.time < b.time; });
  return clampedLabelLength(newest->desktop->labelLength);
}

}  // namespace zumi
