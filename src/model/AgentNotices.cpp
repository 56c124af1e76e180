// Which desktop notices a tick posts or withdraws when agents stop and need their user.
#include "model/AgentNotices.h"

#include <algorithm>

#include "model/ItemBuilding.h"
#include "model/StatusText.h"
#include "model/WindowSets.h"
#include "text/Canonical.h"

namespace zumi {

namespace {

// Compares each desktop window's agent status with its track from the tick before, and decides
// which notices to post and which to withdraw. planNotices first builds the new tracks, posting
// where a run has ended, and then goes through the notices on show using those tracks. The tracks
// it returns are the input the next call expects. noticeUntold reopens a track between two calls,
// so that its status is weighed again.
bool needsUser(const std::string& status) {
  return status == "waiting" || status == "completed" || status == "stopped";
}

const Item* find(const std::vector<Item>& items, const std::string& folder) {
  const auto found = std::find_if(items.begin(), items.end(),
                                  [&](const Item& item) { return textEqual(item.folder, folder); });
  return found == items.end() ? nullptr : &*found;
}

const WindowEntry* findWindow(const std::vector<WindowEntry>& windows, const std::string& id) {
  const auto found = std::find_if(windows.begin(), windows.end(), [&](const WindowEntry& window) {
    return window.id == id && isDesktopWindow(window);
  });
  return found == windows.end() ? nullptr : &*found;
}

std::string titleOf(const std::vector<Project>& projects) {
  std::string title;
  for (const Project& project : projects) {
    if (!title.empty()) title += ", ";
    title += project.name;
  }
  return title;
}

// Whether one of `projects` is still being worked on in some window.
bool stillRunning(const std::vector<Project>& projects, const std::vector<Item>& items) {
  return std::any_of(projects.begin(), projects.end(), [&](const Project& project) {
    const Item* item = find(items, project.folder);
    return item != nullptr && item->status == "running";
  });
}

// The track of a window seen for the first time: its status is where it starts from.
AgentTrack firstTrack(const std::string& status, double nowMs) {
  // `judged` starts as true, so a status already there at first sight raises no notice. "unknown"
  // is stored as "", so the first known status later counts as a change, but not as one after a
  // run.
  return {.live = status == "unknown" ? "" : status, .since = nowMs, .judged = true};
}

}  // namespace

std::string agentStatus(const WindowEntry& window, double nowMs) {
  if (!window.agent.has_value()) return "";
  std::string status = window.agent->status;
  const double agentTime = window.desktop.has_value() ? window.desktop->agentTime : 0;
  const double age = nowMs - agentTime;
  // A report that is too old or lies in the future counts as "unknown"; an empty status skips this
  // test. Without a desktop the time is 0, which makes the age equal to nowMs.
  if (!status.empty() && (age > kAgentFreshnessMs || age < 0)) status = "unknown";
  if (!statusRank(status).has_value()) status = "unknown";
  return status;
}

std::vector<Project> agentProjects(const WindowEntry& window) {
  std::vector<Project> projects;
  if (!window.desktop.has_value()) return projects;
  for (const Project& project : window.desktop->projects) {
    if (project.folder.starts_with('/')) projects.push_back(project);
  }
  // With projects /a and /b, an agent folder of /b narrows the result to /b, while /c matches
  // nothing and leaves both.
  if (window.agent.has_value() && window.agent->folder.has_value() &&
      !window.agent->folder->empty()) {
    for (const Project& project : projects) {
      if (textEqual(project.folder, *window.agent->folder)) return {project};
    }
  }
  return projects;
}

Notice agentNotice(const std::string& key, const std::string& title, const std::string& status) {
  const bool waiting = status == "waiting";
  Notice notice;
  notice.key = key;
  notice.appName = "Zumistrip";
  notice.summary = title;
  notice.body = state(status).text;
  notice.actions = {{kOpenAction, "Открыть"}, {kMuteAction, "Не уведомлять"}};
  if (waiting) notice.category = "im.received";
  if (status == "completed") notice.category = "transfer.complete";
  notice.desktopEntry = "zumistrip";
  if (waiting) notice.soundName = "message-new-instant";
  notice.persistent = waiting;
  return notice;
}

// Clears both flags that would hold back a second try. `afterRun` and `since` stay, so the next
// planNotices call can post the same status without a new run or a new hold.
void noticeUntold(AgentTracks& tracks, const std::string& key) {
  const auto track = tracks.find(key);
  if (track == tracks.end()) return;
  track->second.judged = false;
  track->second.quiet = false;
}

NoticePlan planNotices(const NoticeInputs& in) {
  NoticePlan plan;
  for (const WindowEntry& window : in.windows) {
    // When an id occurs twice, the first desktop record decides and later ones are skipped.
    if (!isDesktopWindow(window) || plan.tracks.contains(window.id)) continue;
    const std::string status = agentStatus(window, in.nowMs);
    // Without earlier tracks the iterator is a mere filler; the condition below tests `in.tracks`
    // first and so never compares it.
    const auto known = in.tracks ? in.tracks->find(window.id) : AgentTracks::const_iterator{};
    if (!in.tracks || known == in.tracks->end()) {
      plan.tracks.emplace(window.id, firstTrack(status, in.nowMs));
      continue;
    }
    AgentTrack track = known->second;
    // "unknown" leaves the track alone: after running, unknown, waiting the track still holds
    // "running", so the wait counts as the end of a run.
    if (status != "unknown" && status != track.live) {
      // Must read `live` before the next line overwrites it.
      track.afterRun = track.live == "running";
      track.live = status;
      track.since = in.nowMs;
      track.judged = false;
    }
    // After a notice the window stays quiet until a run has lasted kNoticeRearmMs, so short runs
    // in between raise no further ones.
    if (track.live == "running" && in.nowMs - track.since >= kNoticeRearmMs) track.quiet = false;
    // "completed" is due at once, while "waiting" and "stopped" must hold for kNoticeHoldMs first.
    const bool due = !track.judged && status == track.live && needsUser(status) &&
                     (status == "completed" || in.nowMs - track.since >= kNoticeHoldMs);
    // A status that did not follow a run is settled here without a notice.
    if (due && !track.afterRun) track.judged = true;
    // While posting is not possible the track stays unjudged, so a later tick tries again.
    if (due && track.afterRun && in.canPost) {
      // Judged even if the conditions below hold the notice back: a window focused now gets none
      // for this status when it loses the focus later.
      track.judged = true;
      const std::vector<Project> projects = agentProjects(window);
      if (in.enabled && !window.desktop->focused && !track.quiet && !projects.empty() &&
          !stillRunning(projects, in.items)) {
        track.quiet = true;
        plan.post.push_back({.status = status,
                             .folder = projects.front().folder,
                             .notice = agentNotice(window.id, titleOf(projects), status)});
      }
    }
    plan.tracks.emplace(window.id, track);
  }

  for (const auto& [key, shown] : in.shown) {
    const bool replaced = std::any_of(plan.post.begin(), plan.post.end(),
                                      [&k = key](const auto& p) { return p.notice.key == k; });
    // Keeps a key from being both posted and withdrawn in one plan.
    if (replaced) continue;
    const WindowEntry* window = findWindow(in.windows, key);
    const auto track = plan.tracks.find(key);
    // Compares the track's `live`, not the status just read, so a spell of "unknown" does not take
    // a notice down.
    if (!in.enabled || window == nullptr || window->desktop->focused ||
        track == plan.tracks.end() || track->second.live != shown.status) {
      plan.withdraw.push_back(key);
    }
  }
  return plan;
}

}  // namespace zumi
