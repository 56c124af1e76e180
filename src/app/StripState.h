// The strip's state: the status item, where its labels and spinners sit, and the animation.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Scheduler.h"
#include "platform/StatusBar.h"
#include "strip/IconRange.h"
#include "strip/Segment.h"

namespace zumi {

// Written only by the strip operations (ControllerRender.cpp, ControllerAnimation.cpp,
// paceAnimation) and the menu-bar rebuild, which removes the status item.
struct StripState {
  std::unique_ptr<StatusItem> strip;
  std::vector<Segment> segments;
  std::vector<IconRange> iconRanges;
  std::int64_t animationFrame = 0;
  std::optional<TaskId> animationTimer;
};

}  // namespace zumi
