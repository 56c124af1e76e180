// The compositor's toplevels over the foreign-toplevel protocol, kept current by its events.
#include "backends/wayland/WaylandDesktop.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <wayland-client.h>

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

namespace zumi {

namespace {

// The newest manager version this program knows.
constexpr std::uint32_t kManagerVersion = 3;
// How a wait on the compositor ended.
constexpr int kDone = 0;
constexpr int kBroken = 1;    // the connection is broken and is to be dropped
constexpr int kTimedOut = 2;  // no answer in time
constexpr int kNobody = 3;    // no compositor to connect to
// The first pause before trying a compositor that went away again, doubled at each failure.
constexpr std::chrono::milliseconds kFirstBackOff{100};

bool minimized(const Toplevel& toplevel) {
  return (toplevel.states & kToplevelMinimized) != 0;
}

}  // namespace

// The user data of one toplevel's listener. It lives on the heap, owned by handles_, so its
// address stays the same for as long as libwayland may pass it back.
struct WaylandDesktop::Handle {
  WaylandDesktop* desktop = nullptr;
  std::uint64_t id = 0;
  zwlr_foreign_toplevel_handle_v1* proxy = nullptr;
};

// The listeners: plain functions that fold each event into the desktop's table.
struct WaylandDesktop::Events {
  static void title(void* data, zwlr_foreign_toplevel_handle_v1*, const char* title) {
    auto* handle = static_cast<Handle*>(data);
    // A std::string cannot be built from a null pointer, so a null title is stored as an empty
    // one.
    handle->desktop->table_.title(handle->id, title == nullptr ? "" : title);
  }
  static void appId(void* data, zwlr_foreign_toplevel_handle_v1*, const char* appId) {
    auto* handle = static_cast<Handle*>(data);
    handle->desktop->table_.appId(handle->id, appId == nullptr ? "" : appId);
  }
  static void outputEnter(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
  static void outputLeave(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
  static void state(void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* values) {
    auto* handle = static_cast<Handle*>(data);
    // The array's size is in bytes: 8 bytes make two values. Values 1 and 2 (minimized and
    // activated) become the bits 2 and 4, so the table receives 6.
    std::vector<std::uint32_t> states(values->size / sizeof(std::uint32_t));
    // An empty wl_array may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!states.empty()) std::memcpy(states.data(), values->data, states.size() * 4);
    handle->desktop->table_.states(handle->id, toplevelStates(states));
  }
  static void done(void* data, zwlr_foreign_toplevel_handle_v1*) {
    auto* handle = static_cast<Handle*>(data);
    handle->desktop->table_.done(handle->id);
  }
  static void closed(void* data, zwlr_foreign_toplevel_handle_v1* proxy) {
    auto* handle = static_cast<Handle*>(data);
    // The desktop and id are copied out first because the erase below frees the handle they are
    // read from. The proxy is destroyed before that, while its user data still exists.
    WaylandDesktop* desktop = handle->desktop;
    const std::uint64_t id = handle->id;
    desktop->table_.closed(id);
    zwlr_foreign_toplevel_handle_v1_destroy(proxy);
    desktop->handles_.erase(id);
  }
  static void parent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

  // The entries are matched by position, so they must keep the protocol's event order. Events of
  // no interest still need a function, since libwayland aborts on a null entry. It keeps a pointer
  // to this table and not a copy, hence the static storage.
  static constexpr zwlr_foreign_toplevel_handle_v1_listener kHandle{
      title, appId, outputEnter, outputLeave, state, done, closed, parent};

  static void toplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                       zwlr_foreign_toplevel_handle_v1* proxy) {
    auto* desktop = static_cast<WaylandDesktop*>(data);
    auto handle = std::make_unique<Handle>();
    handle->desktop = desktop;
    handle->id = desktop->table_.announce();
    handle->proxy = proxy;
    // The listener is attached within the announcing event, before the new handle's own events are
    // dispatched; events that find no listener are dropped, and the title and first "done" would
    // be lost.
    zwlr_foreign_toplevel_handle_v1_add_listener(proxy, &kHandle, handle.get());
    // The key is read from the handle before the assignment takes the pointer over, since
    // std::move by itself moves nothing. The object stays where it is, so the listener's pointer
    // remains valid.
    desktop->handles_[handle->id] = std::move(handle);
  }
  // The compositor will send nothing more through this manager. With manager_ null, ready reports
  // unavailable although the connection stays open, and a manager announced later can be bound.
  static void finished(void* data, zwlr_foreign_toplevel_manager_v1* proxy) {
    auto* desktop = static_cast<WaylandDesktop*>(data);
    wl_proxy_destroy(reinterpret_cast<wl_proxy*>(proxy));
    desktop->manager_ = nullptr;
    desktop->managerVersion_ = 0;
  }

  static constexpr zwlr_foreign_toplevel_manager_v1_listener kManager{toplevel, finished};

  static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version) {
    auto* desktop = static_cast<WaylandDesktop*>(data);
    if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0 &&
        desktop->manager_ == nullptr) {
      // Binding a version above the advertised one is a protocol error, so the lower of the two is
      // used: an offer of 5 binds 3, an offer of 2 binds 2.
      desktop->managerVersion_ = version < kManagerVersion ? version : kManagerVersion;
      desktop->manager_ = static_cast<zwlr_foreign_toplevel_manager_v1*>(wl_registry_bind(
          registry, name, &zwlr_foreign_toplevel_manager_v1_interface, desktop->managerVersion_));
      zwlr_foreign_toplevel_manager_v1_add_listener(desktop->manager_, &kManager, desktop);
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && desktop->seat_ == nullptr) {
      desktop->seat_ =
          static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
      // A removal event carries just the global's number, so it is kept for globalRemove to
      // recognise the seat.
      desktop->seatName_ = name;
    }
  }
  static void globalRemove(void* data, wl_registry*, std::uint32_t name) {
    auto* desktop = static_cast<WaylandDesktop*>(data);
    if (desktop->seat_ != nullptr && name == desktop->seatName_) {
      wl_seat_destroy(desktop->seat_);
      // Activation is refused while there is no seat; un-minimising needs none. The null pointer
      // also lets global bind the next seat announced.
      desktop->seat_ = nullptr;
    }
  }

  static constexpr wl_registry_listener kRegistry{global, globalRemove};

  // The data is a local variable of roundTrip, which is why that method destroys its callback
  // before it returns.
  static void synced(void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }

  static constexpr wl_callback_listener kSync{synced};
};

WaylandDesktop::WaylandDesktop(std::string display) : name_(std::move(display)) {}

WaylandDesktop::~WaylandDesktop() {
  // The handler is dropped first so that disconnect does not call into the owner of an object that
  // is being destroyed.
  descriptorChanged_ = nullptr;
  disconnect();
}

int WaylandDesktop::fd() const {
  return display_ == nullptr ? -1 : wl_display_get_fd(display_);
}

// Returns everything to the unconnected state, whichever parts were set up. The proxies go before
// the display, because they belong to its connection and must not be used once it is freed.
void WaylandDesktop::disconnect() {
  const bool open = display_ != nullptr;
  for (auto& [id, handle] : handles_) zwlr_foreign_toplevel_handle_v1_destroy(handle->proxy);
  handles_.clear();
  table_.clear();
  if (manager_ != nullptr) wl_proxy_destroy(reinterpret_cast<wl_proxy*>(manager_));
  manager_ = nullptr;
  managerVersion_ = 0;
  if (seat_ != nullptr) wl_seat_destroy(seat_);
  seat_ = nullptr;
  if (registry_ != nullptr) wl_registry_destroy(registry_);
  registry_ = nullptr;
  if (display_ != nullptr) wl_display_disconnect(display_);
  display_ = nullptr;
  stalled_ = false;
  // Runs after the fields are reset, so a descriptor handler that calls fd() already gets -1. When
  // nothing was open, the back-off in progress is left alone.
  if (open) {
    // A connection that was working is tried again at the next call.
    closedStatus_ = LayerStatus::unreachable;
    retryAt_ = {};
    backOff_ = std::chrono::milliseconds(0);
    if (descriptorChanged_) descriptorChanged_(-1);
  }
}

// Both round trips share one deadline. On kTimedOut the connection stays open and stalled; on
// kBroken roundTrip has already dropped it.
int WaylandDesktop::connect(Deadline deadline) {
  display_ = wl_display_connect(name_.empty() ? nullptr : name_.c_str());
  if (display_ == nullptr) return kNobody;
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &Events::kRegistry, this);
  // The first round trip lists the globals; the manager, once bound, announces the toplevels
  // before the second one ends.
  int code = roundTrip(deadline);
  if (code == kDone && manager_ != nullptr) code = roundTrip(deadline);
  return code;
}

// Writes out the queued requests, waiting for room when the socket is full (EAGAIN). It leaves a
// broken connection for the caller to drop, because the caller holds a prepared read that has to
// be cancelled first.
int WaylandDesktop::flush(Deadline deadline) {
  while (wl_display_flush(display_) < 0) {
    // A closed connection (EPIPE) is not recorded as the display's error; it is broken all the
    // same.
    if (errno != EAGAIN) return kBroken;
    pollfd writable{wl_display_get_fd(display_), POLLOUT, 0};
    const int ready = ::poll(&writable, 1, millisecondsLeft(deadline));
    if (ready == 0) return kTimedOut;
    if (ready < 0 && errno != EINTR) return kBroken;
  }
  return kDone;
}

// Sends a sync request and handles events until its answer arrives. As the compositor answers in
// order, whatever it sent before the answer is in the table by then. Each pass dispatches what is
// queued, flushes, waits for input and reads it; reading just queues events, and the next pass
// runs their listeners.
int WaylandDesktop::roundTrip(Deadline deadline) {
  bool synced = false;
  wl_callback* callback = wl_display_sync(display_);
  wl_callback_add_listener(callback, &Events::kSync, &synced);
  int code = kDone;
  while (!synced) {
    if (wl_display_dispatch_pending(display_) < 0) {
      code = kBroken;
      break;
    }
    // The dispatch above may have delivered the answer. Going on to poll would then wait for input
    // that need not come.
    if (synced) break;
    // A non-zero result means that events are still queued, so they are dispatched first. After a
    // zero result the read must be either carried out or cancelled, which is why each early exit
    // below cancels it.
    if (wl_display_prepare_read(display_) != 0) continue;
    code = flush(deadline);
    if (code != kDone) {
      wl_display_cancel_read(display_);
      break;
    }
    pollfd readable{wl_display_get_fd(display_), POLLIN, 0};
    const int ready = ::poll(&readable, 1, millisecondsLeft(deadline));
    if (ready <= 0) {
      wl_display_cancel_read(display_);
      if (ready < 0 && errno == EINTR) continue;
      code = ready == 0 ? kTimedOut : kBroken;
      break;
    }
    if (wl_display_read_events(display_) < 0) {
      code = kBroken;
      break;
    }
  }
  // A late answer to an abandoned callback is dropped by the library. A compositor that is only
  // slow keeps its connection and counts as stalled; a broken one is dropped.
  wl_callback_destroy(callback);
  // The display can hold a fatal error even though the answer came, so it is checked on success
  // too. After kBroken the table, handles and proxies are gone, and callers must not use iterators
  // or pointers into them.
  if (code == kBroken || wl_display_get_error(display_) != 0) {
    disconnect();
    return kBroken;
  }
  // Set on a timeout and cleared by an answer, so one successful round trip ends the stalled
  // state.
  stalled_ = code == kTimedOut;
  return code;
}

LayerStatus WaylandDesktop::ready() {
  if (display_ == nullptr) {
    const auto now = std::chrono::steady_clock::now();
    // Within the back-off no attempt is made and the reason for the last failure is repeated.
    if (now < retryAt_) return closedStatus_;
    const int code = connect(deadlineAfter(kWaitSec));
    // A timeout is not among these failures: the connection is kept, and the next call takes the
    // stalled branch below instead of connecting again.
    if (code == kNobody || code == kBroken || display_ == nullptr) {
      if (display_ != nullptr) disconnect();
      closedStatus_ = code == kNobody ? LayerStatus::unavailable : LayerStatus::unreachable;
      // While there is no compositor to connect to, the pauses run 100, 200, 400 ms and so on to
      // 6400 ms; the next doubling, 12800, is cut to 10000. They count from before the attempt, as
      // now was taken then.
      backOff_ = std::min<std::chrono::milliseconds>(
          backOff_.count() == 0 ? kFirstBackOff : backOff_ * 2, kMaxBackOff);
      retryAt_ = now + backOff_;
      return closedStatus_;
    }
    backOff_ = std::chrono::milliseconds(0);
    if (descriptorChanged_) descriptorChanged_(fd());
    if (code == kTimedOut) return LayerStatus::unreachable;
  } else if (stalled_ && roundTrip(deadlineAfter(kWaitSec)) != kDone) {
    return display_ == nullptr ? closedStatus_ : LayerStatus::unreachable;
  }
  return manager_ == nullptr ? LayerStatus::unavailable : LayerStatus::ok;
}

// Takes in what has arrived without waiting, as the zero poll timeout shows, and never connects.
// If events are already queued, prepare_read fails and they are dispatched directly.
void WaylandDesktop::readEvents() {
  if (display_ != nullptr) {
    if (wl_display_prepare_read(display_) == 0) {
      pollfd readable{wl_display_get_fd(display_), POLLIN, 0};
      if (::poll(&readable, 1, 0) > 0) {
        wl_display_read_events(display_);
      } else {
        wl_display_cancel_read(display_);
      }
    }
    wl_display_dispatch_pending(display_);
    // Handles of closed toplevels are destroyed as their events are read; those requests go out
    // now, without waiting.
    if (wl_display_get_error(display_) != 0 ||
        (wl_display_flush(display_) < 0 && errno != EAGAIN)) {
      disconnect();
    }
  }
  announceChanges();
}

void WaylandDesktop::announceChanges() {
  if (table_.version() == announced_) return;
  // Recorded before the call, so a handler that reads the windows again is not called a second
  // time for the same version. Several changes make one call: from version 7 to 9 the handler runs
  // once.
  announced_ = table_.version();
  if (changed_) changed_();
}

LayerWindows WaylandDesktop::windows() {
  // Reading first reveals a lost connection, so ready can open a new one in the same call.
  // Connecting may fill the table, hence the second announcement after it.
  readEvents();
  const LayerStatus status = ready();
  announceChanges();
  if (status != LayerStatus::ok) return {status, {}};
  const std::optional<Toplevel> active = table_.activated();
  LayerWindows read;
  for (const Toplevel& toplevel : table_.select([](const Toplevel&) { return true; })) {
    read.windows.push_back(LayerWindow{.id = toplevel.id,
                                       .appId = toplevel.appId,
                                       .title = toplevel.title,
                                       .minimized = minimized(toplevel),
                                       .active = active && active->id == toplevel.id});
  }
  return read;
}

LayerAvailability WaylandDesktop::availability() {
  readEvents();
  const LayerStatus status = ready();
  announceChanges();
  return {status, {}};
}

bool WaylandDesktop::waitForChange(double timeoutSec) {
  const Deadline deadline = deadlineAfter(timeoutSec);
  // Taken before readEvents, so a change that has already arrived ends the wait at once.
  const std::uint64_t before = table_.version();
  readEvents();
  while (table_.version() == before && display_ != nullptr) {
    const int left = millisecondsLeft(deadline);
    if (left == 0) break;
    if (wl_display_prepare_read(display_) != 0) {
      wl_display_dispatch_pending(display_);
      continue;
    }
    // The read is cancelled before disconnect, which frees the display it was prepared on. A flush
    // that merely timed out goes on to the poll.
    if (flush(deadline) == kBroken) {
      wl_display_cancel_read(display_);
      disconnect();
      break;
    }
    pollfd readable{wl_display_get_fd(display_), POLLIN, 0};
    if (::poll(&readable, 1, left) > 0) {
      wl_display_read_events(display_);
    } else {
      wl_display_cancel_read(display_);
    }
    readEvents();
  }
  const bool changed = table_.version() != before;
  // Without a connection there is nothing to wait on but the time.
  if (!changed && display_ == nullptr) {
    const int left = millisecondsLeft(deadline);
    // Sleeps out the remaining time, so a caller that waits in a loop does not spin while the
    // compositor is away.
    if (left > 0) ::poll(nullptr, 0, left);
  }
  announceChanges();
  return changed;
}

LayerStatus WaylandDesktop::send(std::uint64_t toplevel, double timeoutSec, bool activation) {
  readEvents();
  const LayerStatus status = ready();
  if (status != LayerStatus::ok) return status;
  const auto found = handles_.find(toplevel);
  const std::optional<Toplevel> known = table_.find(toplevel);
  // A toplevel announced but not yet completed by its first "done" has a handle and no table
  // entry, and counts as no window. So does an id from before a reconnection, as the new
  // connection's toplevels get new ids.
  if (found == handles_.end() || !known) return LayerStatus::noWindow;
  // Checked before anything is sent, so a missing seat does not leave the window un-minimised but
  // not activated.
  if (activation && seat_ == nullptr) return LayerStatus::unreachable;
  // For a window that is not minimised, unminimize sends no request of its own and just makes the
  // round trip.
  if (minimized(*known)) zwlr_foreign_toplevel_handle_v1_unset_minimized(found->second->proxy);
  if (activation) zwlr_foreign_toplevel_handle_v1_activate(found->second->proxy, seat_);
  // The compositor's answer to a round trip after the requests confirms that it took them; it
  // also brings the states they changed.
  const int code = roundTrip(deadlineAfter(timeoutSec));
  announceChanges();
  if (code == kDone) return LayerStatus::ok;
  // This says that no confirmation came in time; the requests may still have been sent, and a slow
  // compositor can carry them out later.
  return LayerStatus::unreachable;
}

LayerStatus WaylandDesktop::activate(std::uint64_t toplevel, double timeoutSec) {
  return send(toplevel, timeoutSec, true);
}

LayerStatus WaylandDesktop::unminimize(std::uint64_t toplevel, double timeoutSec) {
  return send(toplevel, timeoutSec, false);
}

}  // namespace zumi
