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
      .actionInvoked = [this](const std::string& folder,
                              const std::string& action) { noticeChosen(folder, action); },
      .closed = [this](const std::string& folder) { shownNotices.erase(folder); },
      .failed =
          [this](const std::string& folder) {
            shownNotices.erase(folder);
            noticesRetryAt = platform_.clock.nowMs() + kNoticeRetryMs;
          },
  });
}

void MenuController::notifyAgents() {
  // Render creates the strip; without one this is the first tick, or the strip was rebuilt, and
  // nothing is known of the agents before it.
  if (!strip) noticedItems.reset();
  const NoticePlan plan = planNotices({
      .previous = noticedItems,
      .current = items,
      .shown = shownNotices,
      .enabled = notificationsEnabled,
      .canPost = platform_.clock.nowMs() >= noticesRetryAt,
  });
  noticedItems = items;
  applyNotices(plan);
}

void MenuController::noticeChosen(const std::string& folder, const std::string& action) {
  if (action == kOpenAction) {
    openProject(folder);
  } else if (action == kMuteAction) {
    notificationsEnabled = false;
    platform_.defaults.setBool(kNotificationsKey, false);
    applyNotices(planNotices(
        {.previous = noticedItems, .current = items, .shown = shownNotices, .enabled = false}));
  }
}

void MenuController::withdrawNotices() {
  const ShownNotices shown = std::exchange(shownNotices, {});
  for (const auto& [folder, status] : shown) platform_.notifications.withdraw(folder);
}

void MenuController::applyNotices(const NoticePlan& plan) {
  for (const std::string& folder : plan.withdraw) {
    shownNotices.erase(folder);
    platform_.notifications.withdraw(folder);
  }
  for (const NoticeToPost& post : plan.post) {
    // A failure earlier in this plan gives the service its rest at once.
    if (platform_.clock.nowMs() < noticesRetryAt) continue;
    // Recorded first: a failure may be reported before post returns.
    shownNotices[post.notice.key] = post.status;
    platform_.notifications.post(post.notice);
  }
}

}  // namespace zumi
