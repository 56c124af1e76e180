// Where the pointer is and how the title lies in the strip's button at a click.
#pragma once

#include <optional>

#include "platform/Geometry.h"

namespace zumi {

// Known only while the button is in a window.
struct StripGeometry {
  Point screenPoint;              // the pointer in screen coordinates
  Point pointer;                  // the same point in the button's coordinates
  Rect bounds;                    // the button's bounds
  std::optional<Rect> titleRect;  // absent when the button has no cell: the bounds are used
  double titleWidth = 0;          // the drawn width of the button's title
};

}  // namespace zumi
