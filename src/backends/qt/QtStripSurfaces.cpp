// Strip surfaces on Qt: strip windows on the primary screen.
#include "backends/qt/QtStripSurfaces.h"

#include <QGuiApplication>
#include <QScreen>

#include "backends/qt/QtStripSurface.h"

namespace zumi {

std::unique_ptr<StripSurface> QtStripSurfaces::create() {
  return std::make_unique<QtStripSurface>(overlay_);
}

std::optional<double> QtStripSurfaces::mainScreenWidth() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return std::nullopt;
  return screen->geometry().width();
}

}  // namespace zumi
