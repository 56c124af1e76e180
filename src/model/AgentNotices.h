// Which desktop notices a tick posts or withdraws when agents stop and need their user.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/Item.h"
#include "platform/Notifications.h"
#include "protocol/Records.h"

namespace zumi {

// The user defaults key of the on/off setting (on when absent).
inline constexpr const char* kNotificationsKey = "zumi.catalog.agent-notifications";
// The notice's actions: clicking it opens the project; the button turns notices off.
inline constexpr const char* kOpenAction = "default";
inline constexpr const char* kMuteAction = "mute";

// A "waiting" or "stopped" agent is told of once the status has held this long (one tick of 2 s,
// less what a late timer may take from it); "completed" is told of at once.
inline constexpr double kNoticeHoldMs = 1500;
// After a notice, the same window's agent is told of again only once it has run this long.
inline constexpr double kNoticeRearmMs = 10000;

// What the notices remember of one window's agent from one tick to the next.
struct AgentTrack {
  std::string live;       // the last live status: never "unknown" (stale, or outside the words)
  double since = 0;       // when the agent took `live`, in ms since the epoch
  bool afterRun = false;  // `live` came straight after "running": the agent stopped working
  bool judged = false;    // this spell of `live` was judged for a notice
  bool quiet = false;     // told of; quiet until the agent has run for kNoticeRearmMs
  friend bool operator==(const AgentTrack&, const AgentTrack&) = default;
};

// Window id to what is remembered of its agent.
using AgentTracks = std::map<std::string, AgentTrack>;

// A notice shown for a window: the status it tells and the project a click on it opens.
struct ShownNotice {
  std::string status;
  std::string folder;
  friend bool operator==(const ShownNotice&, const ShownNotice&) = default;
};

// Window id (the notice's key) to its shown notice.
using ShownNotices = std::map<std::string, ShownNotice>;

struct NoticeInputs {
  const std::vector<WindowEntry>& windows;  // this tick's records; only desktop windows count
  const std::vector<Item>& items;           // this tick's items
  // What the last tick remembered; absent at start-up and after the strip was rebuilt, when
  // nothing is known of the agents before this tick.
  const std::optional<AgentTracks>& tracks;
  const ShownNotices& shown;
  double nowMs = 0;
  bool enabled = true;  // the user's setting
  bool canPost = true;  // false while the notification service is given a rest after a failure
};

struct NoticeToPost {
  std::string status;
  std::string folder;  // the project a click on the notice opens
  Notice notice;
  friend bool operator==(const NoticeToPost&, const NoticeToPost&) = default;
};

struct NoticePlan {
  std::vector<NoticeToPost> post;
  std::vector<std::string> withdraw;  // keys, in key order
  AgentTracks tracks;                 // what this tick remembers, for the next
  friend bool operator==(const NoticePlan&, const NoticePlan&) = default;
};

// The status a window's agent reports at nowMs: "" without an agent; "unknown" when the agent's
// time is stale or in the future, or the word is outside the vocabulary.
std::string agentStatus(const WindowEntry& window, double nowMs);

// The projects an agent speaks for: the window's project named by the agent's folder, else every
// project of the window (folders that begin with "/"), in the window's order.
std::vector<Project> agentProjects(const WindowEntry& window);

// One notice per window whose agent stopped working ("running", then "waiting", "completed" or
// "stopped", however long a stale spell between them lasted), once "waiting" or "stopped" has
// held for a tick, and "completed" at once; not while the window has the focus, nor while one of
// its projects still runs in another window, nor again for the same window before its agent has
// run for a while. While the service rests, a spell waits to be judged until it can post. A
// shown notice is withdrawn once it no longer tells the truth: its window is gone or focused,
// or its agent's last live status changed; with the setting off, every shown notice goes.
NoticePlan planNotices(const NoticeInputs& inputs);

// The notice of window `key` was not shown after all (the service failed, or rests): its spell
// is judged again at the next tick, so that it is told once the service can post.
void noticeUntold(AgentTracks& tracks, const std::string& key);

// The notice with `key` that tells, under `title`, that an agent now shows `status`.
Notice agentNotice(const std::string& key, const std::string& title, const std::string& status);

}  // namespace zumi
