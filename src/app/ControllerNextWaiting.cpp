// The controller's answers to other programs and the global shortcut: the jump to the next
// waiting agent, and a project asked for by folder.
#include "app/MenuController.h"
#include "interaction/NextWaiting.h"

namespace zumi {

void MenuController::listenForRequests() {
  platform_.requests.listen({
      .nextWaiting = [this] { jumpToWaitingAgent(); },
      .open = [this](const std::string& folder) { openRequested(folder); },
  });
}

void MenuController::jumpToWaitingAgent() {
  if (life_.terminated) return;
  const std::optional<std::string> folder = longestWaiting();
  switching_.lastClick = jumpClick(platform_.clock.nowMs(), folder);
  if (folder) {
    openProject(*folder);
  } else {
    tellNothingWaits();
  }
  writeHeartbeat();
}

void MenuController::openRequested(const std::string& folder) {
  if (life_.terminated) return;
  switching_.lastClick = commandClick(platform_.clock.nowMs(), folder);
  openProject(folder);
  writeHeartbeat();
}

}  // namespace zumi
