// The strip window: a frameless dock at the top right of the screen's work area that paints the
// strip's picture and reports its clicks.
#include "backends/qt/QtStripWindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "backends/qt/QtDockHints.h"
#include "backends/qt/QtPlacement.h"
#include "backends/qt/QtPlainText.h"

namespace zumi {

namespace {

// How often a showing puts the strip back where it belongs when the window manager moves it:
// enough for a manager that adjusts a new window's place once or twice, without a tug of war
// with one that insists.
constexpr int kPlacementRepairs = 3;

}  // namespace

QtStripWindow::QtStripWindow() {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                 Qt::WindowDoesNotAcceptFocus);
  setAttribute(Qt::WA_X11NetWmWindowTypeDock);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_X11DoNotAcceptFocus);
  // The strip is never the active window, and tool tips would otherwise show only for one.
  setAttribute(Qt::WA_AlwaysShowToolTips);
  setFocusPolicy(Qt::NoFocus);
  // paintEvent fills what it repaints, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setWindowTitle(QStringLiteral("Zumistrip"));
  watchScreen(QGuiApplication::primaryScreen());
  connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this,
          [this](QScreen* screen) { watchScreen(screen); });
  place();
  // The native window now, so that the dock's hints are on it before it is first mapped.
  winId();
  markAsDock(*this);
}

void QtStripWindow::setPicture(const StripPicture& picture) {
  const bool layOut = !picture.changedIcons;
  picture_ = picture;
  if (layOut) {
    prepared_ = prepareTitle(picture_.title);
    update();
    return;
  }
  // A spinner step: the text stays where it is, and only the changed icons are painted again, at
  // once and in one pass, rather than on an update request posted back to the loop.
  const QRectF area = titleArea();
  QRegion changed;
  for (const std::size_t run : *picture_.changedIcons)
    changed += iconArea(prepared_.layout, area, run).toAlignedRect();
  if (!changed.isEmpty()) repaint(changed);
}

void QtStripWindow::setToolTipText(const std::string& text) {
  const QString tip = toolTipText(text);
  if (tip != toolTip()) setToolTip(tip);
}

void QtStripWindow::setAccessibleNameText(const std::string& text) {
  // Every tick sets the name; assistive technologies hear of it only when it changed.
  const QString name = QString::fromStdString(text);
  if (name != accessibleName()) setAccessibleName(name);
}

StripFrame QtStripWindow::frame() const {
  const QRect shown = geometry();
  StripFrame result{Rect{static_cast<double>(shown.x()), static_cast<double>(shown.y()),
                         static_cast<double>(shown.width()), static_cast<double>(shown.height())},
                    isVisible(), std::nullopt, std::nullopt};
  if (const QScreen* shownOn = screen()) {
    result.screenName = shownOn->name().toStdString();
    result.screenWidth = shownOn->geometry().width();
  }
  return result;
}

QRectF QtStripWindow::titleArea() const {
  return stripTitleArea(QSizeF(width(), height()));
}

void QtStripWindow::showOnScreen(bool shown) {
  shown_ = shown;
  if (disposed_) return;
  setVisible(shown);
}

void QtStripWindow::setLength(double length) {
  length_ = length;
  place();
}

void QtStripWindow::setPosition(double position) {
  position_ = position;
  place();
}

void QtStripWindow::dispose() {
  disposed_ = true;
  hide();
  if (handling_ == 0) deleteLater();
}

QRect QtStripWindow::area() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {};
  return stripArea(screen->geometry(), screen->availableGeometry());
}

QRect QtStripWindow::wanted() const {
  return stripGeometry(area(), position_, length_);
}

void QtStripWindow::place() {
  setGeometry(wanted());
}

void QtStripWindow::watchScreen(QScreen* screen) {
  if (screen == watched_) return;
  disconnect(geometryWatch_);
  disconnect(workAreaWatch_);
  watched_ = screen;
  if (screen == nullptr) return;
  geometryWatch_ = connect(screen, &QScreen::geometryChanged, this, [this] { place(); });
  workAreaWatch_ = connect(screen, &QScreen::availableGeometryChanged, this, [this] { place(); });
  place();
}

bool QtStripWindow::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ApplicationFontChange:
      prepared_ = prepareTitle(picture_.title);
      update();
      break;
    // Qt writes a window type of its own when it creates a native window, and a window manager
    // drops the workspace and states of a window it withdraws: the hints go on again before each
    // map. (The show event comes before the map.)
    case QEvent::WinIdChange:
    case QEvent::Show:
      markAsDock(*this);
      repairs_ = kPlacementRepairs;
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

void QtStripWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (!isVisible() || drag_ || event->pos() == wanted().topLeft() || repairs_ <= 0) return;
  --repairs_;
  place();
}

void QtStripWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect dirty = event->rect();
  painter.fillRect(dirty, palette().window());
  paintTitle(painter, picture_.title, prepared_, titleArea(), dirty, palette(),
             pictureIcons(picture_), &sprites_);
}

void QtStripWindow::clickLater(const StripPress& press) {
  QTimer::singleShot(0, this, [this, press] { runPress(press); });
}

void QtStripWindow::mousePressEvent(QMouseEvent* event) {
  takenPress_ = Qt::NoButton;
  if (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::MetaModifier)) {
    drag_ = Drag{event->globalPosition().x(), position_};
  }
  event->accept();
}

void QtStripWindow::mouseMoveEvent(QMouseEvent* event) {
  if (drag_) {
    position_ = draggedPosition(drag_->startPosition, event->globalPosition().x() - drag_->startX,
                                length_, area().width());
    place();
  }
  event->accept();
}

void QtStripWindow::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (takenPress_ != Qt::NoButton && event->button() == takenPress_) {
    takenPress_ = Qt::NoButton;
    return;
  }
  bool super = event->modifiers().testFlag(Qt::MetaModifier);
  if (drag_ && event->button() == Qt::LeftButton) {
    const double start = std::exchange(drag_, std::nullopt)->startPosition;
    if (position_ != start && moved_) moved_(position_);
    // The end of a Super+drag is never a click on a label, even when Super was let go first.
    super = true;
  }
  std::optional<StripButton> button;
  if (event->button() == Qt::LeftButton) button = StripButton::left;
  if (event->button() == Qt::RightButton) button = StripButton::right;
  if (!button) return;
  const QPointF at = event->position();
  runPress(StripPress{*button, super, Point{at.x(), at.y()}});
}

void QtStripWindow::runPress(const StripPress& press) {
  if (!pressed_ || disposed_) return;
  // The handler may remove the strip; the running handler is kept alive, and so is the window,
  // until it returns.
  const std::function<void(const StripPress&)> pressed = pressed_;
  ++handling_;
  pressed(press);
  --handling_;
  if (disposed_ && handling_ == 0) deleteLater();
}

}  // namespace zumi
