// The creation form's controls as the controller sees them: labels, the name field, buttons,
// and the pop-up button that shows the chosen parent folder.
#pragma once

#include <QPointer>
#include <QPushButton>
#include <functional>
#include <memory>

#include "backends/qt/QtMenu.h"
#include "platform/MenuModel.h"
#include "platform/Popover.h"

namespace zumi {

// A label, line edit or button; once the widget is gone, reads give nothing and writes do
// nothing.
class QtControlView final : public FormControlView {
 public:
  explicit QtControlView(QWidget* widget) : widget_(widget) {}
  void setEnabled(bool enabled) override;
  bool isEnabled() override;
  std::string text() override;
  void setText(const std::string& text) override;
  void setToolTip(const std::string& text) override;

 private:
  QPointer<QWidget> widget_;
};

// A push button that opens a menu of the model's rows and shows the title of its selected
// top-level entry (the first one at first). Choosing a row runs `choose` with it and leaves the
// selection alone: the controller selects what it accepted.
class QtPopUpButton final : public PopUpButtonView {
 public:
  QtPopUpButton(const MenuModel& model, std::function<void(const MenuRow&)> choose,
                QWidget* parent);
  QtPopUpButton(const QtPopUpButton&) = delete;
  QtPopUpButton& operator=(const QtPopUpButton&) = delete;

  void setEnabled(bool enabled) override;
  bool isEnabled() override;
  // The selected entry's title; setting it renames that entry.
  std::string text() override;
  void setText(const std::string& text) override;
  void setToolTip(const std::string& text) override;
  // Renames the top-level entry at `index` (separators count) and selects it.
  void setItemTitle(int index, const std::string& title) override;
  void selectItem(int index) override;

  QPushButton* widget() { return button_.data(); }
  QtMenu& menu() { return *menu_; }

 private:
  QAction* entry(int index);
  void showSelected();

  QPointer<QPushButton> button_;
  std::unique_ptr<QtMenu> menu_;
  int selected_ = 0;
};

}  // namespace zumi
