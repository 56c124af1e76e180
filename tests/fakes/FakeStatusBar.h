// A status bar whose item and button record what the program set, and whose clicks, pointer
// and window the test scripts.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/StatusBar.h"

namespace zumi::fake {

// Records what the program sets on a status item and its button, and lets the test act as the
// user. FakeStatusBar::create gives the item to the caller and keeps a plain pointer in current,
// through which button() reaches the button. A click stores the event and pointer position, runs
// the action before returning, then clears the event, so the action can read both through the
// Button interface.
class FakeButton final : public Button {
 public:
  void setTitle(const Title& value) override {
    title_ = value;
    ++titleSets;
  }
  const Title& title() const override { return title_; }
  void setToolTip(const std::string& text) override { toolTip = text; }
  void setAccessibilityLabel(const std::string& text) override { accessibilityLabel = text; }
  void setAction(std::function<void()> value) override { action = std::move(value); }
  std::optional<ClickEvent> currentEvent() override { return event; }
  std::optional<StripWindow> window() override { return stripWindow; }
  Rect bounds() override { return boundsRect; }
  std::optional<Rect> titleRect() override { return cellTitleRect; }
  Point pointerOnScreen() override { return pointer; }
  // The button sits at `origin` on screen.
  Point screenToButton(Point screen) override { return {screen.x - origin.x, screen.y - origin.y}; }

  // Clicks with the pointer at `x`, `y` in the button's coordinates.
  void click(double x, double y, unsigned type = kLeftMouseUp, bool command = false) {
    event = ClickEvent{type, command, {x, y}};
    // With origin at (1000, 0), click(50, 10) puts the pointer at (1050, 10), which screenToButton
    // turns back into (50, 10).
    pointer = {origin.x + x, origin.y + y};
    if (action) action();
    event.reset();
  }

  std::string toolTip;
  std::string accessibilityLabel;
  std::function<void()> action;
  int titleSets = 0;
  std::optional<ClickEvent> event;
  // The default rectangle agrees with origin and boundsRect; a test that moves the button should
  // change them together.
  std::optional<StripWindow> stripWindow =
      StripWindow{{1000, 0, 200, 24}, true, std::string("Fake-1"), 1440.0};
  Rect boundsRect{0, 0, 200, 24};
  // Inset by 6 on both sides: 6 + 188 leaves 6 of the 200.
  std::optional<Rect> cellTitleRect = Rect{6, 0, 188, 24};
  Point origin{1000, 0};
  Point pointer;

 private:
  Title title_;
};

class FakeStatusItem final : public StatusItem {
 public:
  explicit FakeStatusItem(std::string autosaveName, bool withButton)
      : name(std::move(autosaveName)) {
    if (withButton) buttonView = std::make_unique<FakeButton>();
  }
  bool isVisible() override { return visible; }
  void setVisible(bool value) override { visible = value; }
  void setLength(double value) override { length = value; }
  Button* button() override { return buttonView.get(); }

  std::string name;
  bool visible = false;
  double length = 0;
  std::unique_ptr<FakeButton> buttonView;
};

class FakeStatusBar final : public StatusBar {
 public:
  std::unique_ptr<StatusItem> create(const std::string& autosaveName) override {
    ++created;
    // The flag is read here, so changing it affects only items created later.
    auto item = std::make_unique<FakeStatusItem>(autosaveName, itemsHaveButtons);
    current = item.get();
    return item;
  }
  void remove(std::unique_ptr<StatusItem> item) override {
    ++removed;
    // The item is destroyed when this call ends, so current must not keep pointing at it. Removing
    // an older item leaves current alone.
    if (item.get() == current) current = nullptr;
  }
  std::optional<double> mainScreenWidth() override { return mainScreen; }
  std::string dragKeyName() override { return dragKey; }

  // Null without a current item, and also when that item was made without a button.
  FakeButton* button() { return current ? current->buttonView.get() : nullptr; }

  int created = 0;
  int removed = 0;
  bool itemsHaveButtons = true;
  std::optional<double> mainScreen = 1440.0;
  std::string dragKey = "⌘";
  FakeStatusItem* current = nullptr;
};

}  // namespace zumi::fake
