// The strip's width limit and length.
#include "strip/StripSize.h"

#include <algorithm>
#include <cmath>

namespace zumi {

namespace {

// A screen as wide as this stands in when no screen is known.
constexpr double kFallbackScreenWidth = 1440;

double limitFor(double screenWidth) {
  const double w = 0.55 * screenWidth;
  if (w < 1200) return std::max(w, 180.0) - 65;
  return 1135;
}

}  // namespace

double widthLimit(std::optional<double> screenWidth) {
  return limitFor(screenWidth.value_or(kFallbackScreenWidth));
}

double stripLength(double titleWidth) {
  return std::ceil(titleWidth) + 12;
}

}  // namespace zumi
