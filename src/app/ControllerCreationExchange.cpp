// The controller's creation exchange: submitting the form as a request, polling for the result.
#include "app/MenuController.h"
#include "creation/CreationCheck.h"
#include "creation/CreationMessages.h"
#include "creation/CreationRequest.h"
#include "creation/NameRules.h"
#include "protocol/RandomId.h"
#include "protocol/StorageFiles.h"

namespace zumi {

namespace {

void showMessage(FormControlView* message, std::string_view text) {
  if (message != nullptr) message->setText(std::string(text));
}

// The chooser, the name field and the create button are enabled and disabled together.
void enableInput(MenuController& controller, bool enabled) {
  for (FormControlView* control : {controller.createButton, controller.nameField,
                                   static_cast<FormControlView*>(controller.parentButton)}) {
    if (control != nullptr) control->setEnabled(enabled);
  }
}

}  // namespace

void MenuController::submitCreation() {
  const std::string name = trimmedName(nameField != nullptr ? nameField->text() : std::string());
  const CreationCheck check = checkCreation(pendingCreation.has_value(), selectedParent, name,
                                            creationWindow, readWindows());
  if (check.refusal) {
    if (const std::optional<std::string_view> message = refusalMessage(*check.refusal)) {
      showMessage(creationMessage, *message);
    }
    return;
  }

  const std::string id = randomUuid();
  const std::string file = pathIn(storage, check.requestFile);
  const double now = platform_.clock.nowMs();
  const std::optional<std::string> bytes =
      encodeRequest(id, creationWindow->id, now, *selectedParent, name, browseParent);
  if (!bytes) {
    showMessage(creationMessage, kUnencodableMessage);
    return;
  }
  if (const Status written = manager.writeAtomic(file, *bytes); !written.ok()) {
    showMessage(creationMessage, written.error());
    return;
  }

  pendingCreation = PendingCreation{id, file, now};
  enableInput(*this, false);
  if (creationPopover) creationPopover->setBehavior(PopoverBehavior::applicationDefined);
  showMessage(creationMessage, kWaitingMessage);
}

void MenuController::pollCreation() {
  if (!pendingCreation) return;
  const std::string result = resultPath(pendingCreation->file);
  const std::optional<std::string> bytes = manager.read(result);
  const std::optional<CreationResult> answer =
      bytes ? matchingResult(*bytes, pendingCreation->id) : std::nullopt;

  if (answer) {
    manager.remove(result);
    pendingCreation.reset();
    if (creationPopover) creationPopover->setBehavior(PopoverBehavior::transient);
    if (answer->error) {
      showMessage(creationMessage, *answer->error);
      enableInput(*this, true);
    } else if (creationPopover) {
      creationPopover->close();
    }
    return;
  }

  if (creationTimedOut(pendingCreation->time, platform_.clock.nowMs())) {
    manager.remove(pendingCreation->file);
    pendingCreation.reset();
    if (creationPopover) creationPopover->setBehavior(PopoverBehavior::transient);
    showMessage(creationMessage, kTimeoutMessage);
  }
}

}  // namespace zumi
