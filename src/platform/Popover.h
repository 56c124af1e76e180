// A small anchored form on screen, and the controls of it the controller changes.
#pragma once

#include <string>

#include "platform/Geometry.h"

namespace zumi {

class Button;

enum class PopoverBehavior { applicationDefined = 0, transient = 1 };

class FormControlView {
 public:
  virtual ~FormControlView() = default;
  virtual void setEnabled(bool enabled) = 0;
  virtual bool isEnabled() = 0;
  virtual std::string text() = 0;
  virtual void setText(const std::string& text) = 0;
  virtual void setToolTip(const std::string& text) = 0;
};

class PopUpButtonView : public FormControlView {
 public:
  // Renames the entry at `index` of the button's menu and selects it.
  virtual void setItemTitle(int index, const std::string& title) = 0;
  virtual void selectItem(int index) = 0;
};

class Popover {
 public:
  virtual ~Popover() = default;
  virtual bool isShown() = 0;
  // Shows the form under `anchor` (in the button's coordinates), brings the application to the
  // front, makes the form key and gives the name field the focus.
  virtual void show(Button& button, Rect anchor) = 0;
  virtual void close() = 0;
  virtual void setBehavior(PopoverBehavior behavior) = 0;
  virtual PopoverBehavior behavior() = 0;
  virtual PopUpButtonView* parentButton() = 0;
  virtual FormControlView* nameField() = 0;
  virtual FormControlView* creationMessage() = 0;
  virtual FormControlView* createButton() = 0;
};

}  // namespace zumi
