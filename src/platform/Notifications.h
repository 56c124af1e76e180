// Desktop notifications: post a notice, withdraw it, and hear what the user did with it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zumi {

// A button of a notice; the action "default" is what clicking the notice itself does.
struct NoticeAction {
  std::string id;
  std::string label;
  friend bool operator==(const NoticeAction&, const NoticeAction&) = default;
};

// One notice as the desktop shows it; `key` names what it is about (a window), for the caller.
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
  // A passing word: gone after a few seconds, and kept out of the desktop's history.
  bool transient = false;
  friend bool operator==(const Notice&, const Notice&) = default;
};

struct NotificationEvents {
  // The service's reply to the post numbered `token`: the id it gave the notice and the service's
  // owner on the bus (its unique name), or no id when the post failed (no service, a refusal, a
  // reply later than the service is given).
  std::function<void(std::uint64_t token, std::optional<std::uint32_t> id,
                     const std::string& owner)>
      replied;
  // The post numbered `token` has had no reply for a few seconds; the reply may still come.
  std::function<void(std::uint64_t token)> overdue;
  // The user chose `action` on the notice `id` of the service's `owner`.
  std::function<void(std::uint32_t id, const std::string& action, const std::string& owner)>
      actionInvoked;
  // The notice `id` of the service's `owner` is gone from the desktop (dismissed, expired, acted
  // on).
  std::function<void(std::uint32_t id, const std::string& owner)> closed;
  // The service has a new owner on the bus, "" when none: the old owner's ids mean nothing now.
  std::function<void(const std::string& owner)> ownerChanged;
};

// The notification service's calls, carried as they are; which id is whose is the caller's to keep.
class Notifications {
 public:
  virtual ~Notifications() = default;
  virtual void observe(NotificationEvents events) = 0;
  // Posts `notice` as the post numbered `token`, in place of the shown notice `replaces` (0:
  // none). The reply comes through `replied`, possibly before post returns.
  virtual void post(std::uint64_t token, const Notice& notice, std::uint32_t replaces) = 0;
  // Closes the notice `id`.
  virtual void close(std::uint32_t id) = 0;
};

}  // namespace zumi
