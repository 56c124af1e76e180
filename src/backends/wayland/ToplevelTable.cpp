// Folding the foreign-toplevel events into the current toplevels.
#include "backends/wayland/ToplevelTable.h"

#include <algorithm>

namespace zumi {

// The values are state numbers, not bits: {0, 2} becomes kToplevelMaximized | kToplevelActivated.
// Numbers not listed here are ignored.
unsigned toplevelStates(const std::vector<std::uint32_t>& values) {
  unsigned states = 0;
  for (const std::uint32_t value : values) {
    switch (value) {
      case 0:
        states |= kToplevelMaximized;
        break;
      case 1:
        states |= kToplevelMinimized;
        break;
      case 2:
        states |= kToplevelActivated;
        break;
      case 3:
        states |= kToplevelFullscreen;
        break;
      default:
        break;
    }
  }
  return states;
}

// The new entry stays out of find and order until its first done, so the version is not raised
// yet. The counter is not reset by clear, so an old id cannot come to mean a new toplevel.
std::uint64_t ToplevelTable::announce() {
  const std::uint64_t id = ++lastId_;
  Entry& created = entries_[id];
  created.shown.id = id;
  created.pending.id = id;
  return id;
}

ToplevelTable::Entry* ToplevelTable::entry(std::uint64_t id) {
  const auto found = entries_.find(id);
  return found == entries_.end() ? nullptr : &found->second;
}

// Like appId and states, changes only the pending copy, which readers do not see until done; an
// unknown id is ignored.
void ToplevelTable::title(std::uint64_t id, std::string title) {
  if (Entry* changed = entry(id)) changed->pending.title = std::move(title);
}

void ToplevelTable::appId(std::uint64_t id, std::string appId) {
  if (Entry* changed = entry(id)) changed->pending.appId = std::move(appId);
}

void ToplevelTable::states(std::uint64_t id, unsigned states) {
  if (Entry* changed = entry(id)) changed->pending.states = states;
}

void ToplevelTable::done(std::uint64_t id) {
  Entry* changed = entry(id);
  if (changed == nullptr) return;
  // Has to be read before the pending state overwrites the shown one.
  const bool wasActivated = changed->complete && (changed->shown.states & kToplevelActivated);
  // The first done always counts as a change, because it makes the toplevel visible; a later one
  // counts only if something differs.
  if (!changed->complete || !(changed->shown == changed->pending)) ++version_;
  changed->shown = changed->pending;
  changed->complete = true;
  // Only the step from not activated to activated takes a new number, so a title change in the
  // active window does not alter the order.
  if ((changed->shown.states & kToplevelActivated) && !wasActivated) {
    changed->activatedAt = ++activations_;
  }
}

void ToplevelTable::closed(std::uint64_t id) {
  const auto found = entries_.find(id);
  if (found == entries_.end()) return;
  // An entry that was never complete was never visible, so its removal changes nothing for
  // readers.
  if (found->second.complete) ++version_;
  entries_.erase(found);
}

// Raises the version once however many toplevels go, and not at all when none was visible.
void ToplevelTable::clear() {
  if (std::any_of(entries_.begin(), entries_.end(),
                  [](const auto& entry) { return entry.second.complete; })) {
    ++version_;
  }
  entries_.clear();
}

std::optional<Toplevel> ToplevelTable::find(std::uint64_t id) const {
  const auto found = entries_.find(id);
  if (found == entries_.end() || !found->second.complete) return std::nullopt;
  return found->second.shown;
}

std::vector<std::uint64_t> ToplevelTable::order() const {
  std::vector<std::uint64_t> ids;
  for (const auto& [id, entry] : entries_) {
    if (entry.complete) ids.push_back(id);
  }
  // Ids ascend in announcement order already; a stable sort keeps that among equals.
  std::stable_sort(ids.begin(), ids.end(), [this](std::uint64_t a, std::uint64_t b) {
    // The latest activation comes first: if id 1 was activated as number 5 and id 2 as number 7,
    // the order is 2, 1.
    return entries_.at(a).activatedAt > entries_.at(b).activatedAt;
  });
  return ids;
}

// Several toplevels may carry the activated state at once; walking them in order picks the one
// that gained it last.
std::optional<Toplevel> ToplevelTable::activated() const {
  for (const std::uint64_t id : order()) {
    const Toplevel& toplevel = entries_.at(id).shown;
    if (toplevel.states & kToplevelActivated) return toplevel;
  }
  return std::nullopt;
}

}  // namespace zumi
