// The controller's desktop notices: telling the user when an agent stops and needs them, and
// taking them to the project's window when they click the notice.
#include <utility>

#include "app/MenuController.h"
#include "interaction/NextWaiting.h"
#include "model/AgentNotices.h"

namespace zumi {

namespace {

// After the notification service failed, it is left alone for this long.
constexpr double kNoticeRetryMs = 60000;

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

void MenuController::observeNotifications() {
  notices_.notificationsEnabled = platform_.defaults.boolValue(kNotificationsKey).value_or(true);
  platform_.notifications.observe({
      .replied =
          [this](std::uint64_t token, std::optional<std::uint32_t> id, const std::string& owner) {
            applyLedger(ledgerReply(notices_.noticeLedger, token, id, owner));
          },
      .overdue =
          [this](std::uint64_t token) { applyLedger(ledgerOverdue(notices_.noticeLedger, token)); },
      .actionInvoked =
          [this](std::uint32_t id, const std::string& action, const std::string& owner) {
            if (const auto key = ledgerKey(notices_.noticeLedger, id, owner))
              noticeChosen(*key, action);
          },
      .closed =
          [this](std::uint32_t id, const std::string& owner) {
            applyLedger(ledgerClosed(notices_.noticeLedger, id, owner));
          },
      .ownerChanged =
          [this](const std::string& owner) {
            applyLedger(ledgerOwnerChanged(notices_.noticeLedger, owner));
          },
  });
}

void MenuController::notifyAgents(const std::vector<WindowEntry>& windows) {
  // Render creates the strip; without one this is the first tick, or the strip was rebuilt, and
  // nothing is known of the agents before it.
  if (!strip_.strip) notices_.agentTracks.reset();
  // The setting is read every tick, so that a change in the settings file counts at once.
  notices_.notificationsEnabled = platform_.defaults.boolValue(kNotificationsKey).value_or(true);
  NoticePlan plan = planNotices({
      .windows = windows,
      .items = tick_.items,
      .tracks = notices_.agentTracks,
      .shown = notices_.shownNotices,
      .nowMs = platform_.clock.nowMs(),
      .enabled = notices_.notificationsEnabled,
      .canPost = platform_.clock.nowMs() >= notices_.noticesRetryAt,
  });
  notices_.agentTracks = std::move(plan.tracks);
  applyNotices(plan);
}

void MenuController::noticeChosen(const std::string& key, const std::string& action) {
  if (action == kOpenAction) {
    const auto shown = notices_.shownNotices.find(key);
    if (shown != notices_.shownNotices.end()) openProject(shown->second.folder, OpenSource::notice);
  } else if (action == kMuteAction) {
    setNotificationsEnabled(false);
  }
}

void MenuController::setNotificationsEnabled(bool enabled) {
  notices_.notificationsEnabled = enabled;
  platform_.defaults.setBool(kNotificationsKey, enabled);
  if (enabled) return;
  while (!notices_.shownNotices.empty()) withdrawNotice(notices_.shownNotices.begin()->first);
}

void MenuController::withdrawNotices() {
  while (!notices_.shownNotices.empty()) withdrawNotice(notices_.shownNotices.begin()->first);
  // Posts still on their way are closed when their reply comes.
  for (const auto& [key, token] : std::map(notices_.noticeLedger.wanted)) withdrawNotice(key);
}

void MenuController::withdrawNotice(std::string key) {
  notices_.shownNotices.erase(key);
  applyLedger(ledgerWithdraw(notices_.noticeLedger, key));
}

void MenuController::applyNotices(const NoticePlan& plan) {
  for (const std::string& key : plan.withdraw) withdrawNotice(key);
  for (const NoticeToPost& post : plan.post) {
    // A failure earlier in this plan gives the service its rest at once; the notice waits.
    if (platform_.clock.nowMs() < notices_.noticesRetryAt) {
      if (notices_.agentTracks) noticeUntold(*notices_.agentTracks, post.notice.key);
      continue;
    }
    postNotice(post.notice, ShownNotice{.status = post.status, .folder = post.folder});
  }
}

void MenuController::postNotice(const Notice& notice, const ShownNotice& shown) {
  // Recorded first: a failure may be reported before post returns.
  notices_.shownNotices[notice.key] = shown;
  const NoticeSend send = ledgerPost(notices_.noticeLedger, notice.key);
  platform_.notifications.post(send.token, notice, send.replaces);
}

std::optional<std::string> MenuController::longestWaiting() {
  return notices_.agentTracks ? nextWaiting(readWindows(), *notices_.agentTracks) : std::nullopt;
}

void MenuController::tellNothingWaits() {
  if (platform_.clock.nowMs() < notices_.noticesRetryAt) return;
  const NoticeSend send = ledgerPost(notices_.noticeLedger, kNothingWaitsKey);
  platform_.notifications.post(send.token, nothingWaitsNotice(), send.replaces);
}

void MenuController::applyLedger(const LedgerOutcome& outcome) {
  for (const std::uint32_t id : outcome.close) platform_.notifications.close(id);
  for (const std::string& key : outcome.gone) notices_.shownNotices.erase(key);
  for (const std::string& key : outcome.failed) {
    notices_.shownNotices.erase(key);
    if (notices_.agentTracks) noticeUntold(*notices_.agentTracks, key);
    notices_.noticesRetryAt = platform_.clock.nowMs() + kNoticeRetryMs;
  }
}

}  // namespace zumi
