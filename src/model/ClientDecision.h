// Whether a tick has clients: who counts as one, and what it means for standalone mode.
#pragma once

#include <cstdint>
#include <vector>

#include "protocol/Records.h"

namespace zumi {

struct ClientDecision {
  std::int64_t connectedWindows = 0;  // desktop windows
  std::int64_t clients = 0;
  bool standalone = false;  // the controller's standalone flag after this tick
  bool active = false;      // clients above 0, or still standalone
  friend bool operator==(const ClientDecision&, const ClientDecision&) = default;
};

// controlFile: a control file with "enabled" true was read this tick (one with "enabled" false
// ends the tick before this decision). Clients are the strip windows without a control file and
// the desktop windows with one. Standalone ends for good at an enabled control file or a strip
// window.
ClientDecision decideClients(bool controlFile, const std::vector<WindowEntry>& windows,
                             bool standalone);

}  // namespace zumi
