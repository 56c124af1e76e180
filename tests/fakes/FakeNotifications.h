// Desktop notifications held in memory: what was posted and withdrawn, and a user who acts on them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Notifications.h"

namespace zumi::fake {

class FakeNotifications final : public Notifications {
 public:
  void observe(NotificationEvents observed) override { events = std::move(observed); }

  void post(const Notice& notice) override {
    ++attempts;
    if (refusing) {
      if (events.failed) events.failed(notice.key);
      return;
    }
    posted.push_back(notice);
    shown[notice.key] = notice;
  }

  void withdraw(const std::string& key) override {
    withdrawn.push_back(key);
    shown.erase(key);
  }

  // The user clicks the notice (action "default") or one of its buttons; the desktop then
  // closes it, as notification servers do.
  void invoke(const std::string& key, const std::string& action) {
    if (events.actionInvoked) events.actionInvoked(key, action);
    dismiss(key);
  }

  void dismiss(const std::string& key) {
    if (shown.erase(key) > 0 && events.closed) events.closed(key);
  }

  NotificationEvents events;
  bool refusing = false;  // no service: every post fails
  int attempts = 0;       // posts tried, shown or not
  std::vector<Notice> posted;
  std::vector<std::string> withdrawn;
  std::map<std::string, Notice> shown;
};

}  // namespace zumi::fake
