// The status item on Qt: owns the strip window and keeps its position in the user defaults.
#include "backends/qt/QtStatusItem.h"

namespace zumi {

std::string positionKey(const std::string& autosaveName) {
  return "NSStatusItem Preferred Position " + autosaveName;
}

QtStatusItem::QtStatusItem(QtDefaults& defaults, const std::string& autosaveName)
    : window_(new QtStripWindow(
          defaults.doubleValue(positionKey(autosaveName)).value_or(kDefaultStripPosition))) {
  window_->setMovedHandler([&defaults, key = positionKey(autosaveName)](double position) {
    defaults.setDouble(key, position);
  });
  window_->showOnScreen(true);
}

QtStatusItem::~QtStatusItem() {
  if (window_) window_->dispose();
}

bool QtStatusItem::isVisible() {
  return window_ && window_->isShownOnScreen();
}

void QtStatusItem::setVisible(bool visible) {
  if (window_) window_->showOnScreen(visible);
}

void QtStatusItem::setLength(double length) {
  if (window_) window_->setLength(length);
}

Button* QtStatusItem::button() {
  return window_.data();
}

}  // namespace zumi
