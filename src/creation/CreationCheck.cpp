// Whether the creation form's request may go, and which refusal applies when it may not.
#include "creation/CreationCheck.h"

#include <algorithm>

#include "creation/CreationMessages.h"
#include "creation/CreationRequest.h"
#include "creation/CreationWindow.h"
#include "creation/NameRules.h"
#include "text/Canonical.h"

namespace zumi {

CreationCheck checkCreation(bool pending, const std::optional<std::string>& parent,
                            std::string_view name, const std::optional<WindowEntry>& creationWindow,
                            const std::vector<WindowEntry>& windows) {
  if (pending) return {CreationRefusal::pending, {}};
  if (!parent) return {CreationRefusal::noParent, {}};
  if (nameProblem(name) != NameProblem::none) return {CreationRefusal::invalidName, {}};
  if (!creationWindow) return {CreationRefusal::disconnected, {}};
  const bool stillOffers = std::ranges::any_of(windows, [&](const WindowEntry& window) {
    return textEqual(window.id, creationWindow->id) && offersCreation(window);
  });
  if (!stillOffers) return {CreationRefusal::disconnected, {}};
  // An id that would put the request outside the storage directory, or past the file name
  // limit, fails as a write would.
  const std::optional<std::string> fileName = requestFileName(creationWindow->id);
  if (!fileName) return {CreationRefusal::unusableId, {}};
  return {std::nullopt, *fileName};
}

std::optional<std::string_view> refusalMessage(CreationRefusal refusal) {
  switch (refusal) {
    case CreationRefusal::pending:
      return std::nullopt;
    case CreationRefusal::noParent:
      return kNoParentMessage;
    case CreationRefusal::invalidName:
      return kInvalidNameMessage;
    case CreationRefusal::disconnected:
      return kDisconnectedMessage;
    case CreationRefusal::unusableId:
      return kUnusableWindowIdMessage;
  }
  return std::nullopt;
}

}  // namespace zumi
