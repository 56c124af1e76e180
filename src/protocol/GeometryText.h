// Points and rectangles in the text form the diagnostics use: "{x, y}" and "{{x, y}, {w, h}}",
// each number in its shortest exact form.
#pragma once

#include <string>

#include "platform/Geometry.h"

namespace zumi {

std::string stringFromPoint(const Point& point);
std::string stringFromRect(const Rect& rect);

}  // namespace zumi
