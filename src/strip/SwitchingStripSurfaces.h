// Strips that move from one kind of surface to another while the program runs: from GNOME's top
// bar to the program's own window when the shell extension goes away, and back when it returns.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/StripSurface.h"

namespace zumi {

class SwitchingStripSurface;

// Makes strips on the kind of surface in use, and moves every strip it made when another kind is
// used.
class SwitchingStripSurfaces final : public StripSurfaces {
 public:
  // `first` and every kind used later must outlive the strips.
  explicit SwitchingStripSurfaces(StripSurfaces& first) : current_(&first) {}
  ~SwitchingStripSurfaces() override;
  SwitchingStripSurfaces(const SwitchingStripSurfaces&) = delete;
  SwitchingStripSurfaces& operator=(const SwitchingStripSurfaces&) = delete;

  // Makes `surfaces` the kind in use and moves every live strip onto a new surface of that kind,
  // which shows at once what the old one showed; nothing happens when it already is in use.
  void use(StripSurfaces& surfaces);
  StripSurfaces& current() { return *current_; }

  std::unique_ptr<StripSurface> create() override;
  std::optional<double> mainScreenWidth() override { return current_->mainScreenWidth(); }
  std::string dragKeyName() override { return current_->dragKeyName(); }

 private:
  friend class SwitchingStripSurface;

  StripSurfaces* current_;
  std::set<SwitchingStripSurface*> strips_;  // alive, made here
};

// One strip on the surface of the kind in use. It remembers what it was told (picture, length,
// visibility, position, tool tip, name), so that a new surface takes the strip over as it was.
class SwitchingStripSurface final : public StripSurface {
 public:
  ~SwitchingStripSurface() override;
  SwitchingStripSurface(const SwitchingStripSurface&) = delete;
  SwitchingStripSurface& operator=(const SwitchingStripSurface&) = delete;

  void setPicture(const StripPicture& picture) override;
  void setLength(double length) override;
  void setVisible(bool visible) override;
  bool isVisible() override { return surface_->isVisible(); }
  void place(double position) override;
  void setToolTip(const std::string& text) override;
  void setAccessibleName(const std::string& text) override;
  std::optional<StripFrame> frame() override { return surface_->frame(); }
  Rect titleArea() override { return surface_->titleArea(); }
  Point pointerOnScreen() override { return surface_->pointerOnScreen(); }
  void setPressHandler(std::function<void(const StripPress&)> pressed) override {
    pressed_ = std::move(pressed);
  }
  void setMovedHandler(std::function<void(double)> moved) override { moved_ = std::move(moved); }

 private:
  friend class SwitchingStripSurfaces;
  SwitchingStripSurface(SwitchingStripSurfaces* owner, std::unique_ptr<StripSurface> surface);

  // Takes `surface` instead of the one in use, and tells it what the strip shows.
  void moveTo(std::unique_ptr<StripSurface> surface);
  void adopt(StripSurface& surface);

  SwitchingStripSurfaces* owner_;  // null once the maker is gone
  std::unique_ptr<StripSurface> surface_;
  // The surface given up at the last move, hidden: it is kept until the next move or the strip's
  // end, since the move may come while one of its presses is being handled.
  std::unique_ptr<StripSurface> retired_;
  std::optional<StripPicture> picture_;
  std::optional<double> length_;
  std::optional<double> position_;
  bool visible_ = false;
  std::string toolTip_;
  std::string accessibleName_;
  std::function<void(const StripPress&)> pressed_;
  std::function<void(double)> moved_;
};

}  // namespace zumi
