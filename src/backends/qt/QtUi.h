// Alerts, menus, the creation form and the folder chooser on Qt; each runs a nested event loop,
// so timers go on firing while it is up.
#pragma once

#include <QPoint>

#include "platform/Ui.h"

namespace zumi {

// Where a menu for `button` opens: its lower left corner on screen (the pointer when the button
// is not a widget).
QPoint menuPosition(Button& button);

class QtUi final : public Ui {
 public:
  void alert(const std::string& informative) override;
  void popUpMenu(const MenuModel& menu, Button& button,
                 std::function<void(const MenuRow&)> chosen) override;
  std::unique_ptr<Popover> makePopover(const CreationForm& form, PopoverActions actions) override;
  std::optional<std::string> chooseFolder(const std::string& title,
                                          const std::string& prompt) override;
};

}  // namespace zumi
