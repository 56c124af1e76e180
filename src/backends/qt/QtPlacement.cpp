// Where the strip and the creation form go on screen, as plain geometry.
#include "backends/qt/QtPlacement.h"

#include <algorithm>
#include <cmath>

namespace zumi {

// Works out positions in whole pixels from the rectangles passed in, with no state and no access
// to windows or screens. The strip's area is found first, then its place inside that area; the
// form is placed separately, against an anchor.
QRect stripArea(const QRect& screen, const QRect& workArea) {
  const QRect free = screen.intersected(workArea);
  return free.isEmpty() ? screen : free;
}

QRect stripGeometry(const QRect& area, double position, double length) {
  const int width = std::max(1, static_cast<int>(std::ceil(length)));
  const int rightmost = area.x() + area.width() - width;
  // In an area from 0 to 1920, length 100.2 and position 10 give width 101 and x 1809. A strip
  // wider than the area starts at its left edge.
  const int x = area.x() + area.width() - static_cast<int>(std::lround(position)) - width;
  return {std::max(area.x(), std::min(x, rightmost)), area.y(), width, kStripHeight};
}

double draggedPosition(double start, double dx, double length, double screenWidth) {
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
  return std::clamp(start - dx, 0.0, std::max(0.0, screenWidth - length));
}

QPoint formPosition(const QRectF& anchor, const QSize& size, const QRect& screen) {
  int x = static_cast<int>(std::lround(anchor.left()));
  int y = static_cast<int>(std::lround(anchor.bottom()));
  if (y + size.height() > screen.y() + screen.height()) {
    y = static_cast<int>(std::lround(anchor.top())) - size.height();
  }
  x = std::max(screen.x(), std::min(x, screen.x() + screen.width() - size.width()));
  y = std::max(screen.y(), y);
  return {x, y};
}

QRect formFrame(const Rect& frame, double formHeight) {
  // In a form 200 high, a frame at y 150 with height 20 lands at 200 - 150 - 20 = 30 from the top.
  const QRectF flipped(frame.x, formHeight - frame.y - frame.height, frame.width, frame.height);
  return flipped.toRect();
}

}  // namespace zumi
