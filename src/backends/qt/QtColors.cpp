// Colour roles resolved against a palette, for its light or dark appearance.
#include "backends/qt/QtColors.h"

#include <algorithm>

namespace zumi {

// Colours are worked out from the palette passed in on each call, with no state kept. The window
// background's lightness picks the light or dark hue, exactly 0.5 counting as light, and
// `resolveColor` then scales the role's opacity.
bool isDark(const QPalette& palette) {
  return palette.color(QPalette::Window).lightnessF() < 0.5;
}

QColor roleColor(ColorRole role, const QPalette& palette) {
  const bool dark = isDark(palette);
  switch (role) {
    case ColorRole::label:
      return palette.color(QPalette::WindowText);
    case ColorRole::secondaryLabel:
      return palette.color(QPalette::PlaceholderText);
    case ColorRole::systemGreen:
      return dark ? QColor(48, 209, 88) : QColor(52, 199, 89);
    case ColorRole::systemOrange:
      return dark ? QColor(255, 159, 10) : QColor(255, 149, 0);
    case ColorRole::calibratedWhite:
      return QColor::fromRgbF(0.7f, 0.7f, 0.7f);
  }
  return palette.color(QPalette::WindowText);
}

QColor resolveColor(const Color& color, const QPalette& palette) {
  QColor resolved = roleColor(color.role, palette);
  // The alphas multiply: a role at 0.5 with a colour alpha of 0.5 gives 0.25. The clamp keeps the
  // product within Qt's range.
  resolved.setAlphaF(static_cast<float>(std::clamp(resolved.alphaF() * color.alpha, 0.0, 1.0)));
  return resolved;
}

}  // namespace zumi
