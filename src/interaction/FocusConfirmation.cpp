// Binding a window record by focus: the same focused window seen twice while its record ages.
#include "interaction/FocusConfirmation.h"

#include "text/Canonical.h"

namespace zumi {

bool confirmsFocus(const std::optional<FocusCandidate>& previous, const WindowEntry& focused,
                   bool sameWindow) {
  return previous && textEqual(previous->id, focused.id) && sameWindow &&
         focused.time > previous->heartbeat;
}

}  // namespace zumi
