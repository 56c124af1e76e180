// The controller's creation exchange: submitting the form as a request, polling for the result.
#include <algorithm>

#include "app/MenuController.h"
#include "creation/CreationMessages.h"
#include "creation/CreationRequest.h"
#include "creation/CreationWindow.h"
#include "creation/NameRules.h"
#include "protocol/RandomId.h"
#include "protocol/StorageFiles.h"
#include "text/Canonical.h"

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
  if (pendingCreation) return;
  if (!selectedParent) {
    showMessage(creationMessage, kNoParentMessage);
    return;
  }
  const std::string name = trimmedName(nameField != nullptr ? nameField->text() : std::string());
  if (nameProblem(name) != NameProblem::none) {
    showMessage(creationMessage, kInvalidNameMessage);
    return;
  }
  if (!creationWindow) {
    showMessage(creationMessage, kDisconnectedMessage);
    return;
  }
  const std::vector<WindowEntry> windows = readWindows();
  const bool stillOffers = std::any_of(windows.begin(), windows.end(), [&](const WindowEntry& w) {
    return textEqual(w.id, creationWindow->id) && offersCreation(w);
  });
  // An id that would put the request outside the storage directory counts as no window at all.
  const std::optional<std::string> fileName = requestFileName(creationWindow->id);
  if (!stillOffers || !fileName) {
    showMessage(creationMessage, kDisconnectedMessage);
    return;
  }

  const std::string id = randomUuid();
  const std::string file = pathIn(storage, *fileName);
  const double now = platform_.clock.nowMs();
  const std::optional<std::string> bytes =
      encodeRequest(id, creationWindow->id, now, *selectedParent, name, browseParent);
  if (!bytes) {
    showMessage(creationMessage, kUnencodableMessage);
    return;
  }
  if (const Status written = platform_.files.writeAtomic(file, *bytes); !written.ok()) {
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
  const std::optional<std::string> bytes = platform_.files.read(result);
  const std::optional<CreationResult> answer =
      bytes ? matchingResult(*bytes, pendingCreation->id) : std::nullopt;

  if (answer) {
    platform_.files.remove(result);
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
    platform_.files.remove(pendingCreation->file);
    pendingCreation.reset();
    if (creationPopover) creationPopover->setBehavior(PopoverBehavior::transient);
    showMessage(creationMessage, kTimeoutMessage);
  }
}

}  // namespace zumi
