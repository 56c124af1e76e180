// A notification service held in memory: the ids it gives, what was posted and closed, replies
// held back or refused, a restart under a new owner, and a user who acts on the notices.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Notifications.h"

namespace zumi::fake {

class FakeNotifications final : public Notifications {
 public:
  struct HeldPost {
    std::uint64_t token;
    Notice notice;
    std::uint32_t replaces;
  };

  void observe(NotificationEvents observed) override { events = std::move(observed); }

  void post(std::uint64_t token, const Notice& notice, std::uint32_t replaces) override {
    ++attempts;
    if (refusing) {
      if (events.replied) events.replied(token, std::nullopt, owner);
      return;
    }
    if (holdReplies) {
      held.push_back({token, notice, replaces});
      return;
    }
    const std::uint32_t id = show(notice, replaces);
    if (events.replied) events.replied(token, id, owner);
  }

  void close(std::uint32_t id) override {
    closedIds.push_back(id);
    const auto found = keys.find(id);
    if (found == keys.end()) return;
    withdrawn.push_back(found->second);
    shown.erase(found->second);
    keys.erase(found);
  }

  // The service shows the notice, in place of `replaces` when that is one of its own.
  std::uint32_t show(const Notice& notice, std::uint32_t replaces) {
    const std::uint32_t id = keys.contains(replaces) ? replaces : ++lastId;
    posted.push_back(notice);
    if (const auto old = ids.find(notice.key); old != ids.end() && old->second != id) {
      keys.erase(old->second);
    }
    keys[id] = notice.key;
    ids[notice.key] = id;
    shown[notice.key] = notice;
    return id;
  }

  // The held posts get their replies now, in order: shown, or (when late) only an error.
  void replyHeld(bool late = false) {
    std::vector<HeldPost> posts = std::move(held);
    held.clear();
    for (const HeldPost& p : posts) {
      if (late) {
        if (events.overdue) events.overdue(p.token);
      }
      const std::uint32_t id = show(p.notice, p.replaces);
      if (events.replied) events.replied(p.token, id, owner);
    }
  }

  // The service restarts under a new owner: every notice is gone, and ids start again.
  void restart(const std::string& newOwner) {
    owner = newOwner;
    keys.clear();
    ids.clear();
    shown.clear();
    lastId = 0;
    if (events.ownerChanged) events.ownerChanged(owner);
  }

  // The user clicks the notice (action "default") or one of its buttons; the desktop then
  // closes it, as notification servers do.
  void invoke(const std::string& key, const std::string& action) {
    const auto id = ids.find(key);
    if (id == ids.end()) return;
    if (events.actionInvoked) events.actionInvoked(id->second, action, owner);
    dismiss(key);
  }

  void dismiss(const std::string& key) {
    const auto id = ids.find(key);
    if (id == ids.end() || !keys.contains(id->second)) return;
    const std::uint32_t gone = id->second;
    keys.erase(gone);
    shown.erase(key);
    if (events.closed) events.closed(gone, owner);
  }

  NotificationEvents events;
  std::string owner = ":1.7";
  bool refusing = false;     // no service: every post fails
  bool holdReplies = false;  // posts wait for replyHeld
  int attempts = 0;          // posts tried, shown or not
  std::uint32_t lastId = 0;
  std::vector<HeldPost> held;
  std::vector<Notice> posted;
  std::vector<std::string> withdrawn;  // keys of the shown notices closed by the program
  std::vector<std::uint32_t> closedIds;
  std::map<std::string, Notice> shown;
  std::map<std::uint32_t, std::string> keys;  // the service's ids of shown notices
  std::map<std::string, std::uint32_t> ids;   // the latest id given to each key
};

}  // namespace zumi::fake
