// Colour roles resolved against a palette, for its light or dark appearance.
#pragma once

#include <QColor>
#include <QPalette>

#include "platform/Color.h"

namespace zumi {

// Whether the palette is a dark one (dark window background).
bool isDark(const QPalette& palette);

// The colour of a role: label and secondary label from the palette, the system green and
// orange in their light or dark hue, calibrated white as a fixed grey of 0.7.
QColor roleColor(ColorRole role, const QPalette& palette);

// The colour of `color`'s role with its alpha applied on top of the role's own.
QColor resolveColor(const Color& color, const QPalette& palette);

}  // namespace zumi
