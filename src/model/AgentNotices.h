// Which desktop notices a tick posts or withdraws when agents stop and need their user.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/Item.h"
#include "platform/Notifications.h"
#include "text/Canonical.h"

namespace zumi {

// The user defaults key of the on/off setting (on when absent).
inline constexpr const char* kNotificationsKey = "zumi.catalog.agent-notifications";
// The notice's actions: clicking it opens the project; the button turns notices off.
inline constexpr const char* kOpenAction = "default";
inline constexpr const char* kMuteAction = "mute";

// Project folder to the status its shown notice tells.
using ShownNotices = std::map<std::string, std::string, TextLess>;

struct NoticeInputs {
  // The items of the previous active tick; absent at start-up and after the strip was rebuilt.
  const std::optional<std::vector<Item>>& previous;
  const std::vector<Item>& current;
  const ShownNotices& shown;
  bool enabled = true;  // the user's setting
  bool canPost = true;  // false while the notification service is given a rest after a failure
};

struct NoticeToPost {
  std::string status;
  Notice notice;
  friend bool operator==(const NoticeToPost&, const NoticeToPost&) = default;
};

struct NoticePlan {
  std::vector<NoticeToPost> post;
  std::vector<std::string> withdraw;  // folders, in folder order
  friend bool operator==(const NoticePlan&, const NoticePlan&) = default;
};

// A notice for each project whose agent was "running" at the previous tick and is now
// "waiting", "completed" or "stopped", unless the project's window has the focus. A shown notice
// is withdrawn once it no longer tells the truth: its project is gone or focused, or its status
// changed; with the setting off, every shown notice goes.
NoticePlan planNotices(const NoticeInputs& inputs);

// The notice that tells that the agent of `item` now shows `item.status`.
Notice agentNotice(const Item& item);

}  // namespace zumi
