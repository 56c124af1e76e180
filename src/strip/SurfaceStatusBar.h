// The controller's status bar, status item and button over a strip surface: written once, so that
// a surface only presents pixels and forwards presses.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Defaults.h"
#include "platform/StatusBar.h"
#include "platform/StripSurface.h"

namespace zumi {

// The position a strip takes when the defaults hold none that is a number.
inline constexpr double kDefaultStripPosition = 60;

// The defaults key of a status item's position.
std::string positionKey(const std::string& autosaveName);

// The picture of `title` that a surface paints: each icon's drawing resolved, and the runs that
// changed since the picture `shown` when only icons did. The drawings of the icons that did not
// change are taken from `shown`.
StripPicture stripPicture(const StripPicture& shown, const Title& title);

// A status item on its own surface. Its button is the item itself: the title, tool tip and name
// go to the surface, a press becomes the current event while the action runs, and a Super+drag's
// end is remembered in the defaults under the item's name.
class SurfaceStatusItem final : public StatusItem, public Button {
 public:
  // Places `surface` at the position remembered under `autosaveName` and shows it; `defaults`
  // must outlive the item.
  SurfaceStatusItem(std::unique_ptr<StripSurface> surface, Defaults& defaults,
                    const std::string& autosaveName);
  ~SurfaceStatusItem() override;
  SurfaceStatusItem(const SurfaceStatusItem&) = delete;
  SurfaceStatusItem& operator=(const SurfaceStatusItem&) = delete;

  StripSurface& surface() { return *surface_; }

  // StatusItem
  bool isVisible() override { return surface_->isVisible(); }
  void setVisible(bool visible) override { surface_->setVisible(visible); }
  void setLength(double length) override { surface_->setLength(length); }
  Button* button() override { return this; }

  // Button
  void setTitle(const Title& title) override;
  const Title& title() const override { return shown_.title; }
  void setToolTip(const std::string& text) override { surface_->setToolTip(text); }
  void setAccessibilityLabel(const std::string& text) override {
    surface_->setAccessibleName(text);
  }
  void setAction(std::function<void()> action) override { action_ = std::move(action); }
  std::optional<ClickEvent> currentEvent() override { return current_; }
  std::optional<StripWindow> window() override;
  Rect bounds() override;
  std::optional<Rect> titleRect() override { return surface_->titleArea(); }
  Point pointerOnScreen() override { return surface_->pointerOnScreen(); }
  Point screenToButton(Point screen) override;

 private:
  void pressed(const StripPress& press);

  std::unique_ptr<StripSurface> surface_;
  StripPicture shown_;  // what the surface was last given
  std::function<void()> action_;
  std::optional<ClickEvent> current_;
  // False once the item is gone: an action may remove the item whose click it handles.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class SurfaceStatusBar final : public StatusBar {
 public:
  // `surfaces` and `defaults` must outlive every item.
  SurfaceStatusBar(StripSurfaces& surfaces, Defaults& defaults)
      : surfaces_(surfaces), defaults_(defaults) {}
  std::unique_ptr<StatusItem> create(const std::string& autosaveName) override;
  void remove(std::unique_ptr<StatusItem> item) override { item.reset(); }
  std::optional<double> mainScreenWidth() override { return surfaces_.mainScreenWidth(); }
  std::string dragKeyName() override { return surfaces_.dragKeyName(); }

 private:
  StripSurfaces& surfaces_;
  Defaults& defaults_;
};

}  // namespace zumi
