// The system font at a size in points, where a point is one device-independent pixel.
#include "backends/qt/QtSystemFont.h"

#include <QGuiApplication>
#include <algorithm>
#include <cmath>

namespace zumi {

QFont::Weight qtWeight(FontWeight weight) {
  switch (weight) {
    case FontWeight::regular:
      return QFont::Normal;
    case FontWeight::medium:
      return QFont::Medium;
    case FontWeight::semibold:
      return QFont::DemiBold;
    case FontWeight::bold:
      return QFont::Bold;
  }
  return QFont::Normal;
}

QFont systemFont(double size, FontWeight weight) {
  return sizedFont(QGuiApplication::font(), size, weight);
}

QFont sizedFont(const QFont& base, double size, FontWeight weight) {
  QFont font = base;
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
  font.setWeight(qtWeight(weight));
  return font;
}

QFont labelFont() {
  return QGuiApplication::font();
}

}  // namespace zumi
