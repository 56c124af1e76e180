// The status bar on Qt: creates and removes strip windows on the primary screen.
#include "backends/qt/QtStatusBar.h"

#include <QGuiApplication>
#include <QScreen>

#include "backends/qt/QtStatusItem.h"

namespace zumi {

std::unique_ptr<StatusItem> QtStatusBar::create(const std::string& autosaveName) {
  return std::make_unique<QtStatusItem>(defaults_, autosaveName);
}

void QtStatusBar::remove(std::unique_ptr<StatusItem> item) {
  item.reset();
}

std::optional<double> QtStatusBar::mainScreenWidth() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return std::nullopt;
  return screen->geometry().width();
}

}  // namespace zumi
