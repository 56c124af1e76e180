// Alerts, menus, the creation form and the folder chooser on Qt; each runs a nested event loop,
// so timers go on firing while it is up.
#include "backends/qt/QtUi.h"

#include <QCursor>
#include <QWidget>

#include "backends/qt/QtDialogs.h"
#include "backends/qt/QtMenu.h"
#include "backends/qt/QtMenuRun.h"
#include "backends/qt/QtPopover.h"
#include "platform/StatusBar.h"

namespace zumi {

QPoint menuPosition(Button& button) {
  if (const std::optional<StripWindow> strip = button.window()) {
    return QPoint(static_cast<int>(strip->frame.x),
                  static_cast<int>(strip->frame.y + strip->frame.height));
  }
  return QCursor::pos();
}

void QtUi::alert(const std::string& informative) {
  const std::unique_ptr<QMessageBox> box = makeAlert(informative);
  runInFront(*box);
}

void QtUi::popUpMenu(const MenuModel& menu, Button& button,
                     std::function<void(const MenuRow&)> chosen) {
  QtMenu built(menu);
  // The position is taken first: the strip may be rebuilt while the menu is open.
  const QPoint at = menuPosition(button);
  const QAction* action = runMenu(built.menu(), at);
  const MenuRow* row = built.rowFor(action);
  if (row == nullptr || !chosen) return;
  const MenuRow choice = *row;
  chosen(choice);
}

std::unique_ptr<Popover> QtUi::makePopover(const CreationForm& form, PopoverActions actions) {
  return std::make_unique<QtPopover>(form, std::move(actions));
}

std::optional<std::string> QtUi::chooseFolder(const std::string& title, const std::string& prompt) {
  const std::unique_ptr<QFileDialog> dialog = makeFolderDialog(title, prompt);
  runInFront(*dialog);
  return chosenFolder(*dialog);
}

}  // namespace zumi
