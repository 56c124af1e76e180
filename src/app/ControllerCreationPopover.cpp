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
  // Asking again while the form is shown closes it, so the same command works as a toggle.
  if (creation_.creationPopover && creation_.creationPopover->isShown()) {
    creation_.creationPopover->close();
    return;
  }
  // While a request is pending and its form is hidden, no new form is made: it would replace the
  // window, parent and controls that the exchange still uses.
  if (creation_.pendingCreation) return;

  // The target window is settled here, once per form; submitCreation sends the request to this
  // one. A parent chosen in an earlier form is forgotten.
  creation_.creationWindow = creationWindowFrom(readWindows());
  creation_.selectedParent.reset();
  creation_.browseParent = false;

  PopoverActions actions{
      .submit = [this] { submitCreation(); },
      .choose =
          [this](const MenuRow& row) {
            // Rows with any other action are ignored.
            if (row.action == MenuAction::selectCreationParent) selectCreationParent(row);
            if (row.action == MenuAction::browseCreationParent) browseCreationParent();
          },
  };
  creation_.creationPopover =
      platform_.ui.makePopover(creationForm(creation_.creationWindow), std::move(actions));
  // These pointers come from the popover just made, so they must be fetched anew whenever it is
  // replaced. The code using them tests for null.
  creation_.parentButton = creation_.creationPopover->parentButton();
  creation_.nameField = creation_.creationPopover->nameField();
  creation_.creationMessage = creation_.creationPopover->creationMessage();
  creation_.createButton = creation_.creationPopover->createButton();
  creation_.creationPopover->setBehavior(PopoverBehavior::transient);

  const Rect bounds = button->bounds();
  // Only the left edge of the title is used, falling back to the button's own. A title at x = 6 in
  // a button 24 high gives the anchor {6, 0, 22, 24}.
  const Rect title = button->titleRect().value_or(bounds);
  creation_.creationPopover->show(*button, Rect{title.x, 0, kAnchorWidth, bounds.height});
}

void MenuController::selectCreationParent(const MenuRow& row) {
  if (row.representedObject) chooseParent(*row.representedObject, false);
}

void MenuController::browseCreationParent() {
  // The transient behaviour is suspended while the folder chooser is up, so that using the chooser
  // does not dismiss the form, and is restored afterwards even when the user cancels.
  if (creation_.creationPopover)
    creation_.creationPopover->setBehavior(PopoverBehavior::applicationDefined);
  const std::optional<std::string> chosen =
      platform_.ui.chooseFolder("Куда создать новый проект", "Выбрать");
  // Cancelling leaves the earlier choice as it was. A browsed folder is stored with its links
  // resolved, and the flag set here is passed on to encodeRequest on submission.
  if (chosen) chooseParent(manager_.resolveSymlinks(*chosen), true);
  if (creation_.creationPopover) creation_.creationPopover->setBehavior(PopoverBehavior::transient);
}

void MenuController::chooseParent(const std::string& path, bool browse) {
  creation_.selectedParent = path;
  creation_.browseParent = browse;
  if (creation_.parentButton != nullptr) {
    // Item 0 is renamed and selected to stand for the choice, showing only the last component; the
    // tooltip and the message carry the full path.
    creation_.parentButton->setItemTitle(0, lastPathComponent(path));
    creation_.parentButton->selectItem(0);
    creation_.parentButton->setToolTip(path);
  }
  if (creation_.creationMessage != nullptr) creation_.creationMessage->setText(path);
}

}  // namespace zumi
