// Strip surfaces that record what the program showed and let a test click and drag them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/StripSurface.h"

namespace zumi::fake {

class FakeStripSurface final : public StripSurface {
 public:
  void setPicture(const StripPicture& value) override { pictures.push_back(value); }
  void setLength(double value) override { length = value; }
  void setVisible(bool value) override { visible = value; }
  bool isVisible() override { return visible; }
  void place(double value) override { positions.push_back(value); }
  void setToolTip(const std::string& text) override { toolTip = text; }
  void setAccessibleName(const std::string& text) override { accessibleName = text; }
  std::optional<StripFrame> frame() override { return shownFrame; }
  Rect titleArea() override { return title; }
  Point pointerOnScreen() override { return pointer; }
  void setPressHandler(std::function<void(const StripPress&)> value) override {
    pressed = std::move(value);
  }
  void setMovedHandler(std::function<void(double)> value) override { moved = std::move(value); }

  // A click as the surface reports it. The handler may destroy this surface: nothing of it is
  // touched afterwards.
  void press(const StripPress& event) {
    const auto handler = pressed;
    if (handler) handler(event);
  }

  std::vector<StripPicture> pictures;
  std::vector<double> positions;
  double length = 0;
  bool visible = false;
  std::string toolTip;
  std::string accessibleName;
  std::optional<StripFrame> shownFrame;
  Rect title;
  Point pointer;
  std::function<void(const StripPress&)> pressed;
  std::function<void(double)> moved;
};

class FakeStripSurfaces final : public StripSurfaces {
 public:
  std::unique_ptr<StripSurface> create() override {
    auto surface = std::make_unique<FakeStripSurface>();
    last = surface.get();
    return surface;
  }
  std::optional<double> mainScreenWidth() override { return screenWidth; }
  std::string dragKeyName() override { return "⌘"; }

  FakeStripSurface* last = nullptr;  // the surface made last; owned by its status item
  std::optional<double> screenWidth = 1440.0;
};

}  // namespace zumi::fake
