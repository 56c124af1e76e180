// What the program shows besides the strip: alerts, menus, the creation form, the folder chooser.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/CreationForm.h"
#include "platform/MenuModel.h"
#include "platform/Popover.h"

namespace zumi {

class Button;

// Callbacks of the creation form: Return in the name field and the create button submit; the
// chooser's rows run their actions.
struct PopoverActions {
  std::function<void()> submit;
  std::function<void(const MenuRow&)> choose;
};

class Ui {
 public:
  virtual ~Ui() = default;
  // A modal alert: message "Zumistrip", `informative` below it, one button "Понятно".
  virtual void alert(const std::string& informative) = 0;
  // Pops the menu up at the lower left of `button`; returns when the menu has closed, after
  // `chosen` ran for the chosen row (if any).
  virtual void popUpMenu(const MenuModel& menu, Button& button,
                         std::function<void(const MenuRow&)> chosen) = 0;
  virtual std::unique_ptr<Popover> makePopover(const CreationForm& form,
                                               PopoverActions actions) = 0;
  // A modal directory chooser; the chosen directory, or absent when cancelled.
  virtual std::optional<std::string> chooseFolder(const std::string& title,
                                                  const std::string& prompt) = 0;
};

}  // namespace zumi
