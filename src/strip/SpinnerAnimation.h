// One step of the spinner animation: the next frame, and the title with its spinners redrawn.
#pragma once

#include <cstdint>
#include <vector>

#include "model/LabelMap.h"
#include "platform/Title.h"
#include "strip/IconRange.h"

namespace zumi {

// Whether any icon of the title was drawn for a working agent ("running").
bool hasRunningIcon(const std::vector<IconRange>& iconRanges);

// The frame after `frame`: the spinner's phase cycles through 0 to 7.
std::int64_t nextAnimationFrame(std::int64_t frame);

// `title` with the icon at the location of every "running" entry of `iconRanges` replaced by a
// spinner drawn for `frame` and `reduceMotion`. Every other run stays as it is, so text positions
// and widths do not change; a location that holds no icon is left alone.
Title withSpinnerFrame(const Title& title, const std::vector<IconRange>& iconRanges, long frame,
                       bool reduceMotion);

}  // namespace zumi
