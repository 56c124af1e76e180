// The strip surface on Qt: the strip window, shown through X11 (or XWayland).
#pragma once

#include <QPointer>

#include "backends/qt/QtStripWindow.h"
#include "platform/StripSurface.h"

namespace zumi {

class QtStripSurface final : public StripSurface {
 public:
  // A hidden strip window; with `overlay` an override-redirect one (see QtStripSurfaces).
  explicit QtStripSurface(bool overlay);
  // Disposes of the window, after the click being handled if there is one.
  ~QtStripSurface() override;
  QtStripSurface(const QtStripSurface&) = delete;
  QtStripSurface& operator=(const QtStripSurface&) = delete;

  void setPicture(const StripPicture& picture) override;
  void setLength(double length) override;
  void setVisible(bool visible) override;
  bool isVisible() override;
  void place(double position) override;
  void setToolTip(const std::string& text) override;
  void setAccessibleName(const std::string& text) override;
  std::optional<StripFrame> frame() override;
  Rect titleArea() override;
  Point pointerOnScreen() override;
  void setPressHandler(std::function<void(const StripPress&)> pressed) override;
  void setMovedHandler(std::function<void(double position)> moved) override;

  QtStripWindow* stripWindow() { return window_.data(); }

 private:
  QPointer<QtStripWindow> window_;
};

}  // namespace zumi
