// The tick's client count and whether the tick is active.
#include "model/ClientDecision.h"

#include <algorithm>

#include "model/WindowSets.h"

namespace zumi {

ClientDecision decideClients(bool controlFile, const std::vector<WindowEntry>& windows,
                             bool standalone) {
  const auto desktops =
      static_cast<std::int64_t>(std::count_if(windows.begin(), windows.end(), isDesktopWindow));
  const auto strips =
      static_cast<std::int64_t>(std::count_if(windows.begin(), windows.end(), isStripWindow));
  ClientDecision decision;
  decision.connectedWindows = desktops;
  decision.clients = controlFile ? desktops : strips;
  // This flag can be kept or cleared here but never set, so feeding the result back in cannot
  // bring standalone mode back. With standalone true, two desktop windows, no strip window and no
  // control file, clients is 0 yet active is true.
  decision.standalone = standalone && !controlFile && strips == 0;
  decision.active = decision.clients > 0 || decision.standalone;
  return decision;
}

}  // namespace zumi
