// A 12 x 12 point status icon as a list of drawing operations; origin at the lower left, y up.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/Color.h"
#include "platform/Geometry.h"

namespace zumi {

enum class LineCap { butt, round };

struct StrokeOval {
  Rect rect;
  double lineWidth = 1;
  Color color;
  friend bool operator==(const StrokeOval&, const StrokeOval&) = default;
};

struct FillOval {
  Rect rect;
  Color color;
  friend bool operator==(const FillOval&, const FillOval&) = default;
};

struct FillRoundedRect {
  Rect rect;
  double radius = 0;
  Color color;
  friend bool operator==(const FillRoundedRect&, const FillRoundedRect&) = default;
};

struct StrokePolyline {
  std::vector<Point> points;
  double lineWidth = 1;
  LineCap cap = LineCap::butt;
  Color color;
  friend bool operator==(const StrokePolyline&, const StrokePolyline&) = default;
};

// Text in the bold system font; `at` is the lower-left corner of the text line (the baseline
// sits the font's descent above it).
struct DrawGlyph {
  std::string text;
  double fontSize = 12;
  Point at;
  Color color;
  friend bool operator==(const DrawGlyph&, const DrawGlyph&) = default;
};

using DrawOp = std::variant<StrokeOval, FillOval, FillRoundedRect, StrokePolyline, DrawGlyph>;

struct IconDrawing {
  std::vector<DrawOp> ops;
  friend bool operator==(const IconDrawing&, const IconDrawing&) = default;
};

}  // namespace zumi
