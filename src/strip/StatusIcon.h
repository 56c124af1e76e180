// The drawing of a status icon: one colour per status, and the eight-spoke spinner.
#pragma once

#include <string_view>

#include "platform/IconDrawing.h"

namespace zumi {

// The 12 x 12 point picture of an agent status. "running" is a spinner whose brightest spoke
// follows `frame` (0 to 7), or a fixed picture with `reduceMotion`; words outside the vocabulary
// are drawn like the empty status.
IconDrawing drawIcon(std::string_view status, bool reduceMotion, long frame);

}  // namespace zumi
