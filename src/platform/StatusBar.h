// The status item that carries the project strip, its button and the window that shows it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Geometry.h"
#include "platform/Title.h"

namespace zumi {

// Event types as the original platform numbers them.
inline constexpr unsigned kLeftMouseUp = 2;
inline constexpr unsigned kRightMouseUp = 4;

struct ClickEvent {
  unsigned type = kLeftMouseUp;
  bool command = false;    // the Command key (Super on Linux) was held
  Point locationInButton;  // the event's location in the button's coordinates
};

struct StripWindow {
  Rect frame;  // screen coordinates
  bool visible = false;
  std::optional<std::string> screenName;
  std::optional<double> screenWidth;
};

class Button {
 public:
  virtual ~Button() = default;
  virtual void setTitle(const Title& title) = 0;
  virtual const Title& title() const = 0;
  virtual void setToolTip(const std::string& text) = 0;
  virtual void setAccessibilityLabel(const std::string& text) = 0;
  // Runs on left and right mouse-up.
  virtual void setAction(std::function<void()> action) = 0;
  virtual std::optional<ClickEvent> currentEvent() = 0;
  virtual std::optional<StripWindow> window() = 0;
  virtual Rect bounds() = 0;
  // Where the title is drawn within `bounds()`; absent when the button has no cell.
  virtual std::optional<Rect> titleRect() = 0;
  // The pointer now, in screen coordinates and in the button's coordinates.
  virtual Point pointerOnScreen() = 0;
  virtual Point screenToButton(Point screen) = 0;
};

class StatusItem {
 public:
  virtual ~StatusItem() = default;
  virtual bool isVisible() = 0;
  virtual void setVisible(bool visible) = 0;
  virtual void setLength(double length) = 0;
  virtual Button* button() = 0;  // may be absent
};

class StatusBar {
 public:
  virtual ~StatusBar() = default;
  virtual std::unique_ptr<StatusItem> create(const std::string& autosaveName) = 0;
  virtual void remove(std::unique_ptr<StatusItem> item) = 0;
  virtual std::optional<double> mainScreenWidth() = 0;
  // The name of the key that is held to drag the strip, as the keyboard's users know it:
  // "⌘" where it is the Command key, "Super" on Linux.
  virtual std::string dragKeyName() = 0;
};

}  // namespace zumi
