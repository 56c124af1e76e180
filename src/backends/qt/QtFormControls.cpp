// The creation form's controls as the controller sees them: labels, the name field, buttons,
// and the pop-up button that shows the chosen parent folder.
#include "backends/qt/QtFormControls.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include "backends/qt/QtPlainText.h"

namespace zumi {

// Adapts Qt widgets to the controller's plain strings and flags. `QtControlView` finds the
// widget's kind by casting at each call, while `QtPopUpButton` keeps a selected index into its
// menu's top-level actions and copies that action's text to the button. Titles and selections pass
// through `selectItem` and `showSelected`, which keep the two in step.
void QtControlView::setEnabled(bool enabled) {
  if (widget_) widget_->setEnabled(enabled);
}

bool QtControlView::isEnabled() {
  return widget_ && widget_->isEnabled();
}

// A widget of another kind, or none, reads as empty text.
std::string QtControlView::text() {
  if (const auto* field = qobject_cast<QLineEdit*>(widget_)) return field->text().toStdString();
  if (const auto* label = qobject_cast<QLabel*>(widget_)) return label->text().toStdString();
  if (const auto* button = qobject_cast<QAbstractButton*>(widget_)) {
    return readableText(button->text()).toStdString();
  }
  return {};
}

void QtControlView::setText(const std::string& text) {
  if (auto* field = qobject_cast<QLineEdit*>(widget_)) field->setText(QString::fromStdString(text));
  if (auto* label = qobject_cast<QLabel*>(widget_)) label->setText(QString::fromStdString(text));
  if (auto* button = qobject_cast<QAbstractButton*>(widget_)) button->setText(literalText(text));
}

void QtControlView::setToolTip(const std::string& text) {
  if (widget_) widget_->setToolTip(toolTipText(text));
}

QtPopUpButton::QtPopUpButton(const MenuModel& model, std::function<void(const MenuRow&)> choose,
                             QWidget* parent)
    : button_(new QPushButton(parent)), menu_(std::make_unique<QtMenu>(model)) {
  button_->setMenu(&menu_->menu());
  // The menu lives on the heap behind `menu_`, so this pointer stays good for the lambda while the
  // pop-up button keeps that menu.
  QtMenu* menu = menu_.get();
  // Every submenu's choice also reaches the top menu's signal.
  QObject::connect(&menu->menu(), &QMenu::triggered, button_,
                   [menu, choose = std::move(choose)](QAction* action) {
                     const MenuRow* row = menu->rowFor(action);
                     if (row == nullptr || !choose) return;
                     // Copied first, so the callback's argument does not depend on the menu's own
                     // row while it runs.
                     const MenuRow chosen = *row;
                     choose(chosen);
                   });
  showSelected();
}

void QtPopUpButton::setEnabled(bool enabled) {
  if (button_) button_->setEnabled(enabled);
}

bool QtPopUpButton::isEnabled() {
  return button_ && button_->isEnabled();
}

// Read from the selected action, not from the button, so it still answers when the button is gone.
std::string QtPopUpButton::text() {
  const QAction* selected = entry(selected_);
  return selected != nullptr ? readableText(selected->text()).toStdString() : std::string();
}

void QtPopUpButton::setText(const std::string& text) {
  setItemTitle(selected_, text);
}

void QtPopUpButton::setToolTip(const std::string& text) {
  if (button_) button_->setToolTip(toolTipText(text));
}

// Renaming an entry also selects it; an index without an entry changes nothing.
void QtPopUpButton::setItemTitle(int index, const std::string& title) {
  QAction* action = entry(index);
  if (action == nullptr) return;
  action->setText(menuRowText(title));
  selectItem(index);
}

void QtPopUpButton::selectItem(int index) {
  // A bad index keeps the previous selection.
  if (entry(index) == nullptr) return;
  selected_ = index;
  showSelected();
}

// Indexes count separators too, but a separator is no entry: with a row, a separator and a row, 0
// and 2 give actions and 1 gives null. The range is tested before the list is indexed.
QAction* QtPopUpButton::entry(int index) {
  const QList<QAction*> actions = menu_->menu().actions();
  if (index < 0 || index >= actions.size() || actions[index]->isSeparator()) return nullptr;
  return actions[index];
}

void QtPopUpButton::showSelected() {
  const QAction* selected = entry(selected_);
  // The action's text is passed on as it stands, without `readableText`, because buttons and menus
  // both treat an ampersand as a shortcut mark.
  if (button_) button_->setText(selected != nullptr ? selected->text() : QString());
}

}  // namespace zumi
