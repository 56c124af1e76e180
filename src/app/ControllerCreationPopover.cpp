// The controller's creation form: showing it, and choosing the parent folder in it.
#include "app/MenuController.h"
#include "creation/CreationFormModel.h"
#include "creation/CreationWindow.h"
#include "creation/PathComponent.h"

namespace zumi {

namespace {

// The anchor is a 22-point-wide strip at the left end of the button's title.
constexpr double kAnchorWidth = 22;

}  // namespace

void MenuController::showCreation() {
  Button* button = strip_.strip ? strip_.strip->button() : nullptr;
  if (button == nullptr) return;
  if (creationPopover && creationPopover->isShown()) {
    creationPopover->close();
    return;
  }
  if (pendingCreation) return;

  creationWindow = creationWindowFrom(readWindows());
  selectedParent.reset();
  browseParent = false;

  PopoverActions actions{
      .submit = [this] { submitCreation(); },
      .choose =
          [this](const MenuRow& row) {
            if (row.action == MenuAction::selectCreationParent) selectCreationParent(row);
            if (row.action == MenuAction::browseCreationParent) browseCreationParent();
          },
  };
  creationPopover = platform_.ui.makePopover(creationForm(creationWindow), std::move(actions));
  parentButton = creationPopover->parentButton();
  nameField = creationPopover->nameField();
  creationMessage = creationPopover->creationMessage();
  createButton = creationPopover->createButton();
  creationPopover->setBehavior(PopoverBehavior::transient);

  const Rect bounds = button->bounds();
  const Rect title = button->titleRect().value_or(bounds);
  creationPopover->show(*button, Rect{title.x, 0, kAnchorWidth, bounds.height});
}

void MenuController::selectCreationParent(const MenuRow& row) {
  if (row.representedObject) chooseParent(*row.representedObject, false);
}

void MenuController::browseCreationParent() {
  if (creationPopover) creationPopover->setBehavior(PopoverBehavior::applicationDefined);
  const std::optional<std::string> chosen =
      platform_.ui.chooseFolder("Куда создать новый проект", "Выбрать");
  if (chosen) chooseParent(manager.resolveSymlinks(*chosen), true);
  if (creationPopover) creationPopover->setBehavior(PopoverBehavior::transient);
}

void MenuController::chooseParent(const std::string& path, bool browse) {
  selectedParent = path;
  browseParent = browse;
  if (parentButton != nullptr) {
    parentButton->setItemTitle(0, lastPathComponent(path));
    parentButton->selectItem(0);
    parentButton->setToolTip(path);
  }
  if (creationMessage != nullptr) creationMessage->setText(path);
}

}  // namespace zumi
