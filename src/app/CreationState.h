// The creation form's state: the form, its controls, the parent chosen and the request waiting.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Popover.h"
#include "protocol/Records.h"

namespace zumi {

struct PendingCreation {
  std::string id;
  std::string file;
  double time = 0;  // ms since the epoch
};

// Written only by the creation operations (ControllerCreationPopover.cpp,
// ControllerCreationExchange.cpp); the menu-bar rebuild closes the form.
struct CreationState {
  std::unique_ptr<Popover> creationPopover;
  PopUpButtonView* parentButton = nullptr;
  FormControlView* nameField = nullptr;
  FormControlView* creationMessage = nullptr;
  FormControlView* createButton = nullptr;
  std::optional<std::string> selectedParent;
  bool browseParent = false;
  std::optional<WindowEntry> creationWindow;
  std::optional<PendingCreation> pendingCreation;
};

}  // namespace zumi
