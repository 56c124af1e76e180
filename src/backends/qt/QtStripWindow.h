// The strip window: a frameless dock at the top of the screen that paints the title and is the
// status item's button.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "backends/qt/QtTitlePainter.h"
#include "platform/StatusBar.h"

namespace zumi {

class QtStripWindow final : public QWidget, public Button {
 public:
  // A strip `position` points from the right edge of the primary screen.
  explicit QtStripWindow(double position);

  // Button
  void setTitle(const Title& title) override;
  const Title& title() const override { return title_; }
  void setToolTip(const std::string& text) override;
  void setAccessibilityLabel(const std::string& text) override;
  void setAction(std::function<void()> action) override;
  std::optional<ClickEvent> currentEvent() override { return current_; }
  std::optional<StripWindow> window() override;
  Rect bounds() override;
  std::optional<Rect> titleRect() override;
  Point pointerOnScreen() override;
  Point screenToButton(Point screen) override;

  bool isShownOnScreen() const { return shown_; }
  void showOnScreen(bool shown);
  void setLength(double length);
  // Called with the new position when a Super+drag has moved the strip.
  void setMovedHandler(std::function<void(double position)> moved) { moved_ = std::move(moved); }
  // Hides the strip and deletes it, after the click being handled if there is one.
  void dispose();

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

  void place();
  QRectF titleArea() const;
  void runAction(const ClickEvent& event);

  Title title_;
  PreparedTitle prepared_;  // title_ laid out and shaped, kept while only its icons change
  IconSprites sprites_;     // the icons painted so far, kept as images
  std::function<void()> action_;
  std::optional<ClickEvent> current_;
  std::optional<Drag> drag_;
  std::function<void(double)> moved_;
  double position_;
  double length_ = 0;
  bool shown_ = false;
  int handling_ = 0;  // clicks being handled (menus and dialogs nest event loops)
  bool disposed_ = false;
  int repairs_ = 0;  // moves by the window manager still undone in this showing
};

}  // namespace zumi
