// The controller's tick: sleep check, control file, registry, clients, label length, items, and
// the hand-over to creation polling, rendering and the heartbeat.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/MenuController.h"
#include "model/ClientDecision.h"
#include "model/ItemBuilding.h"
#include "model/ItemOrder.h"
#include "model/LabelLength.h"

namespace zumi {

namespace {

// A longer gap between ticks means the timer was held up, typically by sleep.
constexpr double kSleepThresholdMs = 15000;
// Client-less ticks after the grace period before the application quits.
constexpr std::int64_t kEmptyTicksToQuit = 3;

}  // namespace

void MenuController::tick() {
  // Another instance that locked a recreated lock file serves the directory now; this one
  // leaves as a second instance would.
  if (!keepServing()) {
    terminate();
    return;
  }
  const double now = platform_.clock.nowMs();
  if (now - life_.lastTick > kSleepThresholdMs || now < life_.lastTick) restoreMenuBar();
  life_.lastTick = now;

  const std::optional<Control> control = readControl();
  if (control.has_value() && !control->enabled) {
    terminate();
    return;
  }

  const std::vector<WindowEntry> windows = readWindows();
  const ClientDecision decision = decideClients(control.has_value(), windows, tick_.standalone);
  tick_.connectedWindows = decision.connectedWindows;
  tick_.standalone = decision.standalone;

  if (decision.active) {
    life_.emptyTicks = 0;
    if (const auto length = chosenLabelLength(control, windows)) tick_.labelLength = *length;
    const double agentNow = platform_.clock.nowMs();
    const std::map<std::string, bool, TextLess> minimized = minimizedStates(windows);
    tick_.items = itemOrder(sortedItems, itemsByFolder(windows, minimized, agentNow));
    notifyAgents(windows);
    pollCreation();
    render();
    writeHeartbeat();
    return;
  }

  // Notices of windows that are gone go now, not when the program ends.
  notifyAgents(windows);

  if (now < life_.clientsGraceUntil) {
    tick_.items = graceItems(tick_.items);
    render();
    writeHeartbeat();
    return;
  }

  life_.emptyTicks += 1;
  if (life_.emptyTicks >= kEmptyTicksToQuit) terminate();
}

}  // namespace zumi
