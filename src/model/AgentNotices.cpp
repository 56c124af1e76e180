// Which desktop notices a tick posts or withdraws when agents stop and need their user.
#include "model/AgentNotices.h"

#include <algorithm>

#include "model/StatusText.h"

namespace zumi {

namespace {

bool needsUser(const std::string& status) {
  return status == "waiting" || status == "completed" || status == "stopped";
}

const Item* find(const std::vector<Item>& items, const std::string& folder) {
  const auto found = std::find_if(items.begin(), items.end(),
                                  [&](const Item& item) { return textEqual(item.folder, folder); });
  return found == items.end() ? nullptr : &*found;
}

}  // namespace

Notice agentNotice(const Item& item) {
  const bool waiting = item.status == "waiting";
  Notice notice;
  notice.key = item.folder;
  notice.appName = "Zumistrip";
  notice.summary = item.name;
  notice.body = state(item.status).text;
  notice.actions = {{kOpenAction, "Открыть"}, {kMuteAction, "Не уведомлять"}};
  if (waiting) notice.category = "im.received";
  if (item.status == "completed") notice.category = "transfer.complete";
  notice.desktopEntry = "zumistrip";
  if (waiting) notice.soundName = "message-new-instant";
  notice.persistent = waiting;
  return notice;
}

NoticePlan planNotices(const NoticeInputs& in) {
  NoticePlan plan;
  if (in.enabled && in.canPost && in.previous) {
    for (const Item& item : in.current) {
      if (item.focused || !needsUser(item.status)) continue;
      const Item* before = find(*in.previous, item.folder);
      if (before == nullptr || before->status != "running") continue;
      plan.post.push_back({item.status, agentNotice(item)});
    }
  }
  for (const auto& [folder, status] : in.shown) {
    const bool replaced = std::any_of(plan.post.begin(), plan.post.end(), [&](const auto& p) {
      return textEqual(p.notice.key, folder);
    });
    if (replaced) continue;
    const Item* now = find(in.current, folder);
    if (!in.enabled || now == nullptr || now->focused || now->status != status) {
      plan.withdraw.push_back(folder);
    }
  }
  return plan;
}

}  // namespace zumi
