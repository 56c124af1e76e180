// The controller's answers to other programs and the global shortcut: the jump to the next
// waiting agent, and a project asked for by folder.
#include "app/MenuController.h"
#include "interaction/NextWaiting.h"

namespace zumi {

namespace {

// The key of the passing notice that says no agent waits; never a window's id.
constexpr const char* kNothingWaitsKey = "";

Notice nothingWaitsNotice() {
  Notice notice;
  notice.key = kNothingWaitsKey;
  notice.appName = "Zumistrip";
  notice.summary = "Zumistrip";
  notice.body = "Ни один агент не ждёт";
  notice.desktopEntry = "zumistrip";
  notice.transient = true;
  return notice;
}

}  // namespace

void MenuController::listenForRequests() {
  platform_.requests.listen({
      .nextWaiting = [this] { jumpToWaitingAgent(); },
      .open = [this](const std::string& folder) { openRequested(folder); },
  });
}

void MenuController::jumpToWaitingAgent() {
  if (terminated_) return;
  const std::optional<std::string> folder =
      agentTracks ? nextWaiting(readWindows(), *agentTracks) : std::nullopt;
  lastClick = jumpClick(platform_.clock.nowMs(), folder);
  if (folder) {
    openProject(*folder);
  } else if (platform_.clock.nowMs() >= noticesRetryAt) {
    const NoticeSend send = ledgerPost(noticeLedger, kNothingWaitsKey);
    platform_.notifications.post(send.token, nothingWaitsNotice(), send.replaces);
  }
  writeHeartbeat();
}

void MenuController::openRequested(const std::string& folder) {
  if (terminated_) return;
  lastClick = commandClick(platform_.clock.nowMs(), folder);
  openProject(folder);
  writeHeartbeat();
}

}  // namespace zumi
