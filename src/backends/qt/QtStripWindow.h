// The strip window: a frameless dock at the top right of the screen's work area that paints the
// strip's picture and reports its clicks.
#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <functional>
#include <optional>

#include "backends/qt/QtTitlePainter.h"
#include "platform/StripSurface.h"

namespace zumi {

class QtStripWindow final : public QWidget {
 public:
  // A hidden strip; `place` says where it goes before it is shown.
  QtStripWindow();

  // Shows `picture`: laid out again when its text changed, otherwise only its changed icons are
  // painted again, at once.
  void setPicture(const StripPicture& picture);
  void setToolTipText(const std::string& text);
  void setAccessibleNameText(const std::string& text);
  StripFrame frame() const;
  // Where the title is painted, in the window's coordinates.
  QRectF titleArea() const;

  bool isShownOnScreen() const { return shown_; }
  void showOnScreen(bool shown);
  void setLength(double length);
  // Puts the strip's right edge `position` points left of the right edge of the work area.
  void setPosition(double position);
  void setPressHandler(std::function<void(const StripPress&)> pressed) {
    pressed_ = std::move(pressed);
  }
  // Called with the new position when a Super+drag has moved the strip.
  void setMovedHandler(std::function<void(double position)> moved) { moved_ = std::move(moved); }
  // Hides the strip and deletes it, after the click being handled if there is one.
  void dispose();
  // A press of `button` on the strip closed a menu, which took it: the release of that press is
  // not a click, should it come here.
  void pressTakenByMenu(Qt::MouseButton button) { takenPress_ = button; }
  // Runs `press` as the strip's click once the event loop is back (a press that closed a menu is
  // the strip's click as well).
  void clickLater(const StripPress& press);

 protected:
  bool event(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  struct Drag {
    double startX = 0;  // pointer, screen coordinates
    double startPosition = 0;
  };

  // The area the strip lives in: the primary screen's work area.
  QRect area() const;
  QRect wanted() const;
  void place();
  // Follows the primary screen: its geometry and work area move the strip.
  void watchScreen(QScreen* screen);
  void runPress(const StripPress& press);

  StripPicture picture_;
  PreparedTitle prepared_;  // the picture's title laid out and shaped, kept while only icons change
  IconSprites sprites_;     // the icons painted so far, kept as images
  std::function<void(const StripPress&)> pressed_;
  std::optional<Drag> drag_;
  std::function<void(double)> moved_;
  QPointer<QScreen> watched_;
  QMetaObject::Connection geometryWatch_;
  QMetaObject::Connection workAreaWatch_;
  double position_ = 0;
  double length_ = 0;
  bool shown_ = false;
  int handling_ = 0;  // clicks being handled (menus and dialogs nest event loops)
  bool disposed_ = false;
  int repairs_ = 0;  // moves by the window manager still undone in this showing
  // The button of a press that closed a menu and was taken as a click already; its release is
  // not a click again. A press the strip sees itself clears it.
  Qt::MouseButton takenPress_ = Qt::NoButton;
};

}  // namespace zumi
