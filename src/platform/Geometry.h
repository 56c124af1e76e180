// Points and rectangles in points, as the platform reports and draws them.
#pragma once

namespace zumi {

struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Whether `point` lies in `rect`, its left and top edges included; a rectangle without a
// positive width and height holds no point.
inline bool contains(const Rect& rect, const Point& point) {
  return rect.x <= point.x && point.x < rect.x + rect.width && rect.y <= point.y &&
         point.y < rect.y + rect.height;
}

}  // namespace zumi
