// Advancing the spinners of the strip's title in place.
#include "strip/SpinnerAnimation.h"

#include <algorithm>
#include <map>
#include <variant>

#include "strip/TitleText.h"

namespace zumi {

namespace {

// The same word drawIcon tests for its spinner; the two must stay equal.
constexpr const char* kRunning = "running";

}  // namespace

bool hasRunningIcon(const std::vector<IconRange>& iconRanges) {
  return std::ranges::any_of(iconRanges,
                             [](const IconRange& range) { return range.status == kRunning; });
}

// 6 gives 7 and 7 gives 0. The range 0 to 7 holds for a `frame` of 0 or more, since the remainder
// keeps the sign.
std::int64_t nextAnimationFrame(std::int64_t frame) {
  return (frame + 1) % 8;
}

Title withSpinnerFrame(const Title& title, const std::vector<IconRange>& iconRanges, long frame,
                       bool reduceMotion) {
  // The index of the icon run at each UTF-16 location.
  std::map<std::size_t, std::size_t> iconAt;
  // Counted with utf16Length, as layoutStrip counts, so the keys can match `range.location`
  // exactly. After a one-unit "＋" and the two-space lead, the first icon is at 3.
  std::size_t location = 0;
  for (std::size_t i = 0; i < title.runs.size(); ++i) {
    if (std::holds_alternative<IconRun>(title.runs[i])) iconAt.emplace(location, i);
    location += utf16Length(title.runs[i]);
  }
  Title result = title;
  for (const IconRange& range : iconRanges) {
    if (range.status != kRunning) continue;
    const auto found = iconAt.find(range.location);
    // One run replaces one run, so the indices taken from `title` stay valid in `result`.
    if (found != iconAt.end()) result.runs[found->second] = IconRun{kRunning, reduceMotion, frame};
  }
  return result;
}

}  // namespace zumi
