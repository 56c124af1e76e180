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

// Does nothing when no form has supplied a message control.
void showMessage(FormControlView* message, std::string_view text) {
  if (message != nullptr) message->setText(std::string(text));
}

// The chooser, the name field and the create button are enabled and disabled together.
void enableInput(const CreationState& creation, bool enabled) {
  for (FormControlView* control : {creation.createButton, creation.nameField,
                                   static_cast<FormControlView*>(creation.parentButton)}) {
    if (control != nullptr) control->setEnabled(enabled);
  }
}

}  // namespace

void MenuController::submitCreation() {
  const std::string name =
      trimmedName(creation_.nameField != nullptr ? creation_.nameField->text() : std::string());
  // The check gets the window remembered when the form opened and a fresh list of windows, so it
  // can judge the one against the other.
  const CreationCheck check =
      checkCreation(creation_.pendingCreation.has_value(), creation_.selectedParent, name,
                    creation_.creationWindow, readWindows());
  if (check.refusal) {
    // Some refusals may carry no message; the form then keeps the text it had.
    if (const std::optional<std::string_view> message = refusalMessage(*check.refusal)) {
      showMessage(creation_.creationMessage, *message);
    }
    return;
  }

  const std::string id = randomUuid();
  const std::string file = pathIn(storage_, check.requestFile);
  const double now = platform_.clock.nowMs();
  // The window and the parent are dereferenced untested here, so checkCreation has to refuse
  // whenever either is absent.
  const std::optional<std::string> bytes =
      encodeRequest(id, creation_.creationWindow->id, now, *creation_.selectedParent, name,
                    creation_.browseParent);
  if (!bytes) {
    showMessage(creation_.creationMessage, kUnencodableMessage);
    return;
  }
  // A failed write returns before anything is marked pending, so the input stays enabled and the
  // user can submit again at once.
  if (const Status written = manager_.writeAtomic(file, *bytes); !written.ok()) {
    showMessage(creation_.creationMessage, written.error());
    return;
  }

  // Set only once the request is on disk. The id picks out the matching answer, the file gives the
  // result's path, and the time starts the timeout.
  creation_.pendingCreation = PendingCreation{id, file, now};
  enableInput(creation_, false);
  if (creation_.creationPopover)
    creation_.creationPopover->setBehavior(PopoverBehavior::applicationDefined);
  showMessage(creation_.creationMessage, kWaitingMessage);
}

// Ends a pending exchange in one of two ways, by a matching answer or by timeout; until then each
// call leaves the state alone.
void MenuController::pollCreation() {
  if (!creation_.pendingCreation) return;
  const std::string result = resultPath(creation_.pendingCreation->file);
  const std::optional<std::string> bytes = manager_.read(result);
  // A result that does not match the pending id counts as no answer: its file stays and the wait
  // goes on.
  const std::optional<CreationResult> answer =
      bytes ? matchingResult(*bytes, creation_.pendingCreation->id) : std::nullopt;

  // Looked at before the timeout, so an answer found on the same poll in which the time runs out
  // still counts.
  if (answer) {
    manager_.remove(result);
    creation_.pendingCreation.reset();
    if (creation_.creationPopover)
      creation_.creationPopover->setBehavior(PopoverBehavior::transient);
    // An error keeps the form open with its fields enabled for another try; success closes it.
    if (answer->error) {
      showMessage(creation_.creationMessage, *answer->error);
      enableInput(creation_, true);
    } else if (creation_.creationPopover) {
      creation_.creationPopover->close();
    }
    return;
  }

  if (creationTimedOut(creation_.pendingCreation->time, platform_.clock.nowMs())) {
    // The request is withdrawn so that it is not left to be acted on after the user was told of
    // the timeout. Its path lives in pendingCreation, so this comes before the reset.
    manager_.remove(creation_.pendingCreation->file);
    creation_.pendingCreation.reset();
    if (creation_.creationPopover)
      creation_.creationPopover->setBehavior(PopoverBehavior::transient);
    showMessage(creation_.creationMessage, kTimeoutMessage);
  }
}

}  // namespace zumi
