// The strip window: a frameless dock at the top of the screen that paints the title and is the
// status item's button.
#include "backends/qt/QtStripWindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <algorithm>
#include <utility>
#include <vector>

#include "backends/qt/QtDockHints.h"
#include "backends/qt/QtPlacement.h"
#include "backends/qt/QtPlainText.h"
#include "backends/qt/QtTitlePainter.h"
#include "strip/TitleText.h"

namespace zumi {

namespace {

// The title is drawn inside the item's 6-point margins (the item is 12 points wider).
constexpr double kTitleMargin = 6;

// How often a showing puts the strip back where it belongs when the window manager moves it:
// enough for a manager that adjusts a new window's place once or twice, without a tug of war
// with one that insists.
constexpr int kPlacementRepairs = 3;

QRect primaryScreenRect() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->geometry() : QRect();
}

}  // namespace

QtStripWindow::QtStripWindow(double position) : position_(position) {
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
  place();
  // The native window now, so that the dock's hints are on it before it is first mapped.
  winId();
  markAsDock(*this);
}

void QtStripWindow::setTitle(const Title& title) {
  const std::optional<std::vector<std::size_t>> icons = changedIcons(title_, title);
  if (icons && icons->empty()) return;
  title_ = title;
  if (!icons) {
    prepared_ = prepareTitle(title_);
    update();
    return;
  }
  // A spinner step: the text stays where it is, and only the changed icons are painted again, at
  // once and in one pass, rather than on an update request posted back to the loop.
  const QRectF area = titleArea();
  QRegion changed;
  for (const std::size_t run : *icons)
    changed += iconArea(prepared_.layout, area, run).toAlignedRect();
  repaint(changed);
}

void QtStripWindow::setToolTip(const std::string& text) {
  const QString tip = toolTipText(text);
  if (tip != toolTip()) QWidget::setToolTip(tip);
}

void QtStripWindow::setAccessibilityLabel(const std::string& text) {
  // Every tick sets the label; assistive technologies hear of it only when it changed.
  const QString name = QString::fromStdString(text);
  if (name != accessibleName()) setAccessibleName(name);
}

void QtStripWindow::setAction(std::function<void()> action) {
  action_ = std::move(action);
}

std::optional<StripWindow> QtStripWindow::window() {
  const QRect frame = geometry();
  StripWindow result{Rect{static_cast<double>(frame.x()), static_cast<double>(frame.y()),
                          static_cast<double>(frame.width()), static_cast<double>(frame.height())},
                     isVisible(), std::nullopt, std::nullopt};
  if (const QScreen* shownOn = screen()) {
    result.screenName = shownOn->name().toStdString();
    result.screenWidth = shownOn->geometry().width();
  }
  return result;
}

Rect QtStripWindow::bounds() {
  return Rect{0, 0, static_cast<double>(width()), static_cast<double>(height())};
}

std::optional<Rect> QtStripWindow::titleRect() {
  const QRectF area = titleArea();
  return Rect{area.x(), area.y(), area.width(), area.height()};
}

Point QtStripWindow::pointerOnScreen() {
  const QPoint pointer = QCursor::pos();
  return Point{static_cast<double>(pointer.x()), static_cast<double>(pointer.y())};
}

Point QtStripWindow::screenToButton(Point screen) {
  const QPointF local = mapFromGlobal(QPointF(screen.x, screen.y));
  return Point{local.x(), local.y()};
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

void QtStripWindow::dispose() {
  disposed_ = true;
  hide();
  if (handling_ == 0) deleteLater();
}

void QtStripWindow::place() {
  setGeometry(stripGeometry(primaryScreenRect(), position_, length_));
}

QRectF QtStripWindow::titleArea() const {
  const double w = std::max(0.0, width() - 2 * kTitleMargin);
  return QRectF(kTitleMargin, 0, w, height());
}

bool QtStripWindow::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ApplicationFontChange:
      prepared_ = prepareTitle(title_);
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
  const QRect wanted = stripGeometry(primaryScreenRect(), position_, length_);
  if (!isVisible() || drag_ || event->pos() == wanted.topLeft() || repairs_ <= 0) return;
  --repairs_;
  place();
}

void QtStripWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect dirty = event->rect();
  painter.fillRect(dirty, palette().window());
  paintTitle(painter, title_, prepared_, titleArea(), dirty, palette(), statusIcon, &sprites_);
}

void QtStripWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::MetaModifier)) {
    drag_ = Drag{event->globalPosition().x(), position_};
  }
  event->accept();
}

void QtStripWindow::mouseMoveEvent(QMouseEvent* event) {
  if (drag_) {
    position_ = draggedPosition(drag_->startPosition, event->globalPosition().x() - drag_->startX,
                                length_, primaryScreenRect().width());
    place();
  }
  event->accept();
}

void QtStripWindow::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  bool command = event->modifiers().testFlag(Qt::MetaModifier);
  if (drag_ && event->button() == Qt::LeftButton) {
    const double start = std::exchange(drag_, std::nullopt)->startPosition;
    if (position_ != start && moved_) moved_(position_);
    // The end of a Super+drag is never a click on a label, even when Super was let go first.
    command = true;
  }
  unsigned type = 0;
  if (event->button() == Qt::LeftButton) type = kLeftMouseUp;
  if (event->button() == Qt::RightButton) type = kRightMouseUp;
  if (type == 0) return;
  const QPointF at = event->position();
  runAction(ClickEvent{type, command, Point{at.x(), at.y()}});
}

void QtStripWindow::runAction(const ClickEvent& event) {
  if (!action_ || disposed_) return;
  // The handler may set a new action (a render inside a menu's loop) or remove the strip; the
  // running one is kept alive, and so is the window, until it returns.
  const std::function<void()> action = action_;
  const std::optional<ClickEvent> outer = std::exchange(current_, event);
  ++handling_;
  action();
  --handling_;
  current_ = outer;
  if (disposed_ && handling_ == 0) deleteLater();
}

}  // namespace zumi
