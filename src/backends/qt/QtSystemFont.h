// The system font at a size in points, where a point is one device-independent pixel.
#pragma once

#include <QFont>

#include "platform/Title.h"

namespace zumi {

// The application font's family at `size` points and `weight`. Sizes are in device-independent
// pixels, the unit of every other length in the strip and the form, so that text keeps its
// proportions to the 12-point icons and the form's frames at any screen resolution.
QFont systemFont(double size, FontWeight weight);

// `base`'s family at `size` points and `weight`, as systemFont.
QFont sizedFont(const QFont& base, double size, FontWeight weight);

// Qt's weight for a font weight.
QFont::Weight qtWeight(FontWeight weight);

// The default label font: the application font unchanged.
QFont labelFont();

}  // namespace zumi
