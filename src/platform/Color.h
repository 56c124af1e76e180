// Colours by role, resolved by the backend for the light or dark appearance.
#pragma once

namespace zumi {

enum class ColorRole {
  label,           // the standard text colour
  secondaryLabel,  // dimmed text
  systemGreen,
  systemOrange,
  calibratedWhite,  // a fixed grey: white 0.7
};

struct Color {
  ColorRole role = ColorRole::label;
  double alpha = 1.0;
  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace zumi
