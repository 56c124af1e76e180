// Where the strip and the creation form go on screen, as plain geometry.
#pragma once

#include <QRect>
#include <QRectF>
#include <QSize>

#include "platform/Geometry.h"

namespace zumi {

// The strip is as high as a menu bar.
inline constexpr int kStripHeight = 24;

// The area the strip lives in on `screen`: the part of `workArea` (what the desktop's panels and
// docks leave free; the screen itself without a window manager that tells) that lies on the
// screen, so that the strip never covers a panel reserving the top. The whole screen when no
// part of the work area lies on it.
QRect stripArea(const QRect& screen, const QRect& workArea);

// The strip in `area`: along its top edge, `length` wide, its right edge `position` points
// left of the area's right edge; pushed back into the area when it would leave it.
QRect stripGeometry(const QRect& area, double position, double length);

// The position after the strip, `length` wide, was dragged `dx` points to the right from
// `start`; it stays within an area `screenWidth` wide.
double draggedPosition(double start, double dx, double length, double screenWidth);

// The top left corner of a form of `size` shown under `anchor` (screen coordinates), at the
// anchor's left; kept on `screen`, and above the anchor when there is no room below.
QPoint formPosition(const QRectF& anchor, const QSize& size, const QRect& screen);

// A form element's frame, given from the form's lower left corner, as a widget rectangle from
// the upper left of a form `formHeight` high.
QRect formFrame(const Rect& frame, double formHeight);

}  // namespace zumi
