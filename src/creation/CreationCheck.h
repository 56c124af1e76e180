// Whether the creation form's request may go, and which refusal applies when it may not.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/Records.h"

namespace zumi {

enum class CreationRefusal {
  pending,       // a request is waiting for its answer: the click does nothing
  noParent,      // no parent directory is chosen
  invalidName,   // the trimmed name breaks a name rule
  disconnected,  // the form's window is gone or no longer offers creation
  unusableId,    // the window's id cannot name a request file in the storage directory
};

struct CreationCheck {
  std::optional<CreationRefusal> refusal;  // absent when the request may go
  std::string requestFile;                 // the request's file name, when it may go
  friend bool operator==(const CreationCheck&, const CreationCheck&) = default;
};

// Checks a submission in this order: a request pending, the parent, the `name` (already
// trimmed), the form's window `creationWindow` still among `windows` (text equality of ids) and
// offering creation, and an id that gives a request file name inside the storage directory.
CreationCheck checkCreation(bool pending, const std::optional<std::string>& parent,
                            std::string_view name, const std::optional<WindowEntry>& creationWindow,
                            const std::vector<WindowEntry>& windows);

// The message line's text for `refusal`; absent for a pending request, which shows nothing new.
std::optional<std::string_view> refusalMessage(CreationRefusal refusal);

}  // namespace zumi
