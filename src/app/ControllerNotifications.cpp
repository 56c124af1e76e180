// The controller's desktop notices: telling the user when an agent stops and needs them, and
// taking them to the project's window when they click the notice.
#include <utility>

#include "app/MenuController.h"
#include "model/AgentNotices.h"

namespace zumi {

namespace {

// After the notification service failed, it is left alone for this long.
constexpr double kNoticeRetryMs = 60000;

}  // namespace

void MenuController::observeNotifications() {
  notificationsEnabled = platform_.defaults.boolValue(kNotificationsKey).value_or(true);
  platform_.notifications.observe({
      .replied =
          [this](std::uint64_t token, std::optional<std::uint32_t> id, const std::string& owner) {
            applyLedger(ledgerReply(noticeLedger, token, id, owner));
          },
      .overdue = [this](std::uint64_t token) { applyLedger(ledgerOverdue(noticeLedger, token)); },
      .actionInvoked =
          [this](std::uint32_t id, const std::string& action, const std::string& owner) {
            if (const auto key = ledgerKey(noticeLedger, id, owner)) noticeChosen(*key, action);
          },
      .closed =
          [this](std::uint32_t id, const std::string& owner) {
            applyLedger(ledgerClosed(noticeLedger, id, owner));
          },
      .ownerChanged =
          [this](const std::string& owner) {
            applyLedger(ledgerOwnerChanged(noticeLedger, owner));
          },
  });
}

void MenuController::notifyAgents(const std::vector<WindowEntry>& windows) {
  // Render creates the strip; without one this is the first tick, or the strip was rebuilt, and
  // nothing is known of the agents before it.
  if (!strip) agentTracks.reset();
  // The setting is read every tick, so that a change in the settings file counts at once.
  notificationsEnabled = platform_.defaults.boolValue(kNotificationsKey).value_or(true);
  NoticePlan plan = planNotices({
      .windows = windows,
      .items = items,
      .tracks = agentTracks,
      .shown = shownNotices,
      .nowMs = platform_.clock.nowMs(),
      .enabled = notificationsEnabled,
      .canPost = platform_.clock.nowMs() >= noticesRetryAt,
  });
  agentTracks = std::move(plan.tracks);
  applyNotices(plan);
}

void MenuController::noticeChosen(const std::string& key, const std::string& action) {
  if (action == kOpenAction) {
    const auto shown = shownNotices.find(key);
    if (shown != shownNotices.end()) openProject(shown->second.folder, OpenSource::notice);
  } else if (action == kMuteAction) {
    setNotificationsEnabled(false);
  }
}

void MenuController::setNotificationsEnabled(bool enabled) {
  notificationsEnabled = enabled;
  platform_.defaults.setBool(kNotificationsKey, enabled);
  if (enabled) return;
  while (!shownNotices.empty()) withdrawNotice(shownNotices.begin()->first);
}

void MenuController::withdrawNotices() {
  while (!shownNotices.empty()) withdrawNotice(shownNotices.begin()->first);
  // Posts still on their way are closed when their reply comes.
  for (const auto& [key, token] : std::map(noticeLedger.wanted)) withdrawNotice(key);
}

void MenuController::withdrawNotice(std::string key) {
  shownNotices.erase(key);
  applyLedger(ledgerWithdraw(noticeLedger, key));
}

void MenuController::applyNotices(const NoticePlan& plan) {
  for (const std::string& key : plan.withdraw) withdrawNotice(key);
  for (const NoticeToPost& post : plan.post) {
    // A failure earlier in this plan gives the service its rest at once; the notice waits.
    if (platform_.clock.nowMs() < noticesRetryAt) {
      if (agentTracks) noticeUntold(*agentTracks, post.notice.key);
      continue;
    }
    postNotice(post.notice, ShownNotice{.status = post.status, .folder = post.folder});
  }
}

void MenuController::postNotice(const Notice& notice, const ShownNotice& shown) {
  // Recorded first: a failure may be reported before post returns.
  shownNotices[notice.key] = shown;
  const NoticeSend send = ledgerPost(noticeLedger, notice.key);
  platform_.notifications.post(send.token, notice, send.replaces);
}

void MenuController::applyLedger(const LedgerOutcome& outcome) {
  for (const std::uint32_t id : outcome.close) platform_.notifications.close(id);
  for (const std::string& key : outcome.gone) shownNotices.erase(key);
  for (const std::string& key : outcome.failed) {
    shownNotices.erase(key);
    if (agentTracks) noticeUntold(*agentTracks, key);
    noticesRetryAt = platform_.clock.nowMs() + kNoticeRetryMs;
  }
}

}  // namespace zumi
