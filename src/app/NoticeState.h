// The desktop notices' state: the setting, what is known of each agent, the notices shown.
#pragma once

#include <limits>
#include <optional>

#include "model/AgentNotices.h"
#include "model/NoticeLedger.h"

namespace zumi {

// Written only by the notice operations (ControllerNotifications.cpp).
struct NoticeState {
  bool notificationsEnabled = true;
  std::optional<AgentTracks> agentTracks;  // what the last tick knew of each window's agent
  ShownNotices shownNotices;
  NoticeLedger noticeLedger;  // which service id is whose notice
  double noticesRetryAt = -std::numeric_limits<double>::infinity();  // ms since the epoch
};

}  // namespace zumi
