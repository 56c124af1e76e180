// Desktop notifications: post a notice, withdraw it, and hear what the user did with it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zumi {

// A button of a notice; the action "default" is what clicking the notice itself does.
struct NoticeAction {
  std::string id;
  std::string label;
  friend bool operator==(const NoticeAction&, const NoticeAction&) = default;
};

// One notice as the desktop shows it. A notice replaces the shown notice with the same key.
struct Notice {
  std::string key;
  std::string appName;
  std::string summary;
  std::string body;
  std::vector<NoticeAction> actions;
  std::string category;      // empty: none
  std::string desktopEntry;  // empty: none
  std::string soundName;     // empty: none
  // Stays until the user dismisses it; otherwise it goes when the desktop's own timeout says.
  bool persistent = false;
  friend bool operator==(const Notice&, const Notice&) = default;
};

struct NotificationEvents {
  // The user chose `action` on the notice with `key`.
  std::function<void(const std::string& key, const std::string& action)> actionInvoked;
  // The notice with `key` is gone from the desktop (dismissed, expired, acted on).
  std::function<void(const std::string& key)> closed;
  // The notice with `key` could not be shown: no notification service, or it refused.
  std::function<void(const std::string& key)> failed;
};

class Notifications {
 public:
  virtual ~Notifications() = default;
  virtual void observe(NotificationEvents events) = 0;
  // Reports a failure through `failed`, possibly before it returns.
  virtual void post(const Notice& notice) = 0;
  // Withdrawing a key that shows nothing does nothing.
  virtual void withdraw(const std::string& key) = 0;
};

}  // namespace zumi
