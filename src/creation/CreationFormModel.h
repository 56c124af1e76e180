// The creation form as data: its elements, texts and initial states for a creation window.
#pragma once

#include <optional>

#include "platform/CreationForm.h"
#include "protocol/Records.h"

namespace zumi {

// The form's seven elements in layout order: title, "Куда", the parent chooser, "Название", the
// name field, the message line and the create button. The chooser lists the window's catalog
// groups; the message and the create button's enabling depend on whether there is a window.
CreationForm creationForm(const std::optional<WindowEntry>& window);

}  // namespace zumi
