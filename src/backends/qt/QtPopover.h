// The creation form on Qt: a small frameless window under the strip that plays a CreationForm
// back, and closes on an outside click while its behaviour is transient.
#pragma once

#include <QFrame>
#include <QObject>
#include <QPointer>
#include <memory>

#include "backends/qt/QtFormControls.h"
#include "platform/CreationForm.h"
#include "platform/Popover.h"
#include "platform/Ui.h"

namespace zumi {

class QtPopover final : public QObject, public Popover {
 public:
  QtPopover(const CreationForm& form, PopoverActions actions);
  ~QtPopover() override;
  QtPopover(const QtPopover&) = delete;
  QtPopover& operator=(const QtPopover&) = delete;

  bool isShown() override;
  void show(Button& button, Rect anchor) override;
  void close() override;
  void setBehavior(PopoverBehavior behavior) override { behavior_ = behavior; }
  PopoverBehavior behavior() override { return behavior_; }
  PopUpButtonView* parentButton() override { return parentButton_.get(); }
  FormControlView* nameField() override { return nameField_.get(); }
  FormControlView* creationMessage() override { return creationMessage_.get(); }
  FormControlView* createButton() override { return createButton_.get(); }

  QWidget* window() { return window_.data(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void addElement(const FormElement& element, double formHeight, const PopoverActions& actions);
  // Whether `widget` is part of the form: the window, its children, the chooser's menus, the
  // strip the form was shown from or any of the program's menus (whose own click decides what
  // becomes of the form).
  bool belongsToForm(const QWidget* widget) const;

  QPointer<QFrame> window_;
  QPointer<QWidget> nameWidget_;
  PopoverBehavior behavior_ = PopoverBehavior::transient;
  std::unique_ptr<QtPopUpButton> parentButton_;
  std::unique_ptr<QtControlView> nameField_;
  std::unique_ptr<QtControlView> creationMessage_;
  std::unique_ptr<QtControlView> createButton_;
  std::vector<std::unique_ptr<QtPopUpButton>> otherPopUps_;
};

}  // namespace zumi
