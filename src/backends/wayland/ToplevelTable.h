// The compositor's toplevel windows as the foreign-toplevel events describe them, kept current.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zumi {

// The states the program reads from a toplevel, as bits.
enum ToplevelStateBit : unsigned {
  kToplevelMaximized = 1u << 0,
  kToplevelMinimized = 1u << 1,
  kToplevelActivated = 1u << 2,
  kToplevelFullscreen = 1u << 3,
};

// The protocol's state values (maximized 0, minimized 1, activated 2, fullscreen 3) as bits;
// values this program does not know are left out, as the protocol asks.
unsigned toplevelStates(const std::vector<std::uint32_t>& values);

// One toplevel as the last "done" event completed it.
struct Toplevel {
  std::uint64_t id = 0;  // this program's own number, never reused
  std::string title;
  std::string appId;
  unsigned states = 0;
  friend bool operator==(const Toplevel&, const Toplevel&) = default;
};

// Folds the events of every toplevel handle: title, app id and state changes wait for the
// handle's next "done" and then take effect together; "closed" removes the toplevel. A
// toplevel shows up only once its first "done" has arrived.
class ToplevelTable {
 public:
  // A new handle was announced; returns its id.
  std::uint64_t announce();
  void title(std::uint64_t id, std::string title);
  void appId(std::uint64_t id, std::string appId);
  void states(std::uint64_t id, unsigned states);
  void done(std::uint64_t id);
  void closed(std::uint64_t id);
  // Forgets every toplevel (the connection was lost); ids are still never reused.
  void clear();

  // The complete toplevel with this id, absent when it is unknown, closed or not yet complete.
  std::optional<Toplevel> find(std::uint64_t id) const;
  // The complete toplevels for which `accept` holds, the most recently activated first, then
  // those never activated in the order they were announced: the nearest this protocol comes to
  // a stacking order.
  template <class Accept>
  std::vector<Toplevel> select(Accept accept) const {
    std::vector<Toplevel> chosen;
    for (const std::uint64_t id : order()) {
      const Entry& entry = entries_.at(id);
      if (accept(entry.shown)) chosen.push_back(entry.shown);
    }
    return chosen;
  }
  // The complete toplevel that is activated, if any (the latest activated when several claim it).
  std::optional<Toplevel> activated() const;
  // Counts the changes to the complete toplevels: a "done" that changed one, a close, a clear.
  std::uint64_t version() const { return version_; }

 private:
  struct Entry {
    Toplevel shown;
    Toplevel pending;
    bool complete = false;
    std::uint64_t activatedAt = 0;  // 0: never activated
  };
  std::vector<std::uint64_t> order() const;
  Entry* entry(std::uint64_t id);

  std::map<std::uint64_t, Entry> entries_;
  std::uint64_t lastId_ = 0;
  std::uint64_t activations_ = 0;
  std::uint64_t version_ = 0;
};

}  // namespace zumi
