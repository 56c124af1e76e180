// The strip surface on Qt: the strip window, shown through X11 (or XWayland).
#include "backends/qt/QtStripSurface.h"

#include <QCursor>

namespace zumi {

QtStripSurface::QtStripSurface(bool overlay) : window_(new QtStripWindow()) {
  // Changing the flags of a shown QWidget hides it, so this is done while the window has yet to be
  // shown.
  if (overlay) window_->setWindowFlag(Qt::X11BypassWindowManagerHint, true);
}

QtStripSurface::~QtStripSurface() {
  // No plain delete: a press handler may destroy this surface while the window's runPress is still
  // on the stack, and dispose then leaves the deletion to runPress.
  if (window_) window_->dispose();
}

void QtStripSurface::setPicture(const StripPicture& picture) {
  if (window_) window_->setPicture(picture);
}

void QtStripSurface::setLength(double length) {
  if (window_) window_->setLength(length);
}

void QtStripSurface::setVisible(bool visible) {
  if (window_) window_->showOnScreen(visible);
}

bool QtStripSurface::isVisible() {
  // Tells what showOnScreen was last asked for, whereas frame() reports the widget's actual
  // visibility.
  return window_ && window_->isShownOnScreen();
}

void QtStripSurface::place(double position) {
  // Does not call the moved handler; only a finished Super+drag that changed the position does.
  if (window_) window_->setPosition(position);
}

void QtStripSurface::setToolTip(const std::string& text) {
  if (window_) window_->setToolTipText(text);
}

void QtStripSurface::setAccessibleName(const std::string& text) {
  if (window_) window_->setAccessibleNameText(text);
}

std::optional<StripFrame> QtStripSurface::frame() {
  if (!window_) return std::nullopt;
  return window_->frame();
}

Rect QtStripSurface::titleArea() {
  if (!window_) return Rect{};
  const QRectF area = window_->titleArea();
  // Window coordinates, unlike pointerOnScreen: with the frame at x 1700, a pointer at 1712 is at
  // 12 here.
  return Rect{area.x(), area.y(), area.width(), area.height()};
}

Point QtStripSurface::pointerOnScreen() {
  const QPoint pointer = QCursor::pos();
  return Point{static_cast<double>(pointer.x()), static_cast<double>(pointer.y())};
}

void QtStripSurface::setPressHandler(std::function<void(const StripPress&)> pressed) {
  // runPress calls a copy, so a handler may replace itself while running.
  if (window_) window_->setPressHandler(std::move(pressed));
}

void QtStripSurface::setMovedHandler(std::function<void(double position)> moved) {
  if (window_) window_->setMovedHandler(std::move(moved));
}

}  // namespace zumi
