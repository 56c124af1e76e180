// The compositor's toplevels over the foreign-toplevel protocol.
#include "backends/wayland/WaylandDesktop.h"

#include <poll.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include <wayland-client.h>

#include "platform/Accessibility.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

namespace zumi {

namespace {

// The newest manager version this program knows.
constexpr std::uint32_t kManagerVersion = 3;
// Within this file: the connection is broken and is to be dropped.
constexpr int kBroken = 1;

}  // namespace

struct WaylandDesktop::Handle {
  WaylandDesktop* desktop = nullptr;
  std::uint64_t id = 0;
  zwlr_foreign_toplevel_handle_v1* proxy = nullptr;
};

// The listeners: plain functions that fold each event into the desktop's table.
struct WaylandDesktop::Events {
  static void title(void* data, zwlr_foreign_toplevel_handle_v1*, const char* title) {
    auto* handle = static_cast<Handle*>(data);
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
    std::vector<std::uint32_t> states(values->size / sizeof(std::uint32_t));
    if (!states.empty()) std::memcpy(states.data(), values->data, states.size() * 4);
    handle->desktop->table_.states(handle->id, toplevelStates(states));
  }
  static void done(void* data, zwlr_foreign_toplevel_handle_v1*) {
    auto* handle = static_cast<Handle*>(data);
    handle->desktop->table_.done(handle->id);
  }
  static void closed(void* data, zwlr_foreign_toplevel_handle_v1* proxy) {
    auto* handle = static_cast<Handle*>(data);
    WaylandDesktop* desktop = handle->desktop;
    const std::uint64_t id = handle->id;
    desktop->table_.closed(id);
    zwlr_foreign_toplevel_handle_v1_destroy(proxy);
    desktop->handles_.erase(id);
  }
  static void parent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

  static constexpr zwlr_foreign_toplevel_handle_v1_listener kHandle{
      title, appId, outputEnter, outputLeave, state, done, closed, parent};

  static void toplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                       zwlr_foreign_toplevel_handle_v1* proxy) {
    auto* desktop = static_cast<WaylandDesktop*>(data);
    auto handle = std::make_unique<Handle>();
    handle->desktop = desktop;
    handle->id = desktop->table_.announce();
    handle->proxy = proxy;
    zwlr_foreign_toplevel_handle_v1_add_listener(proxy, &kHandle, handle.get());
    desktop->handles_[handle->id] = std::move(handle);
  }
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
      desktop->managerVersion_ = version < kManagerVersion ? version : kManagerVersion;
      desktop->manager_ = static_cast<zwlr_foreign_toplevel_manager_v1*>(wl_registry_bind(
          registry, name, &zwlr_foreign_toplevel_manager_v1_interface, desktop->managerVersion_));
      zwlr_foreign_toplevel_manager_v1_add_listener(desktop->manager_, &kManager, desktop);
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && desktop->seat_ == nullptr) {
      desktop->seat_ =
          static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
      desktop->seatName_ = name;
    }
  }
  static void globalRemove(void* data, wl_registry*, std::uint32_t name) {
    auto* desktop = static_cast<WaylandDesktop*>(data);
    if (desktop->seat_ != nullptr && name == desktop->seatName_) {
      wl_seat_destroy(desktop->seat_);
      desktop->seat_ = nullptr;
    }
  }

  static constexpr wl_registry_listener kRegistry{global, globalRemove};

  static void synced(void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }

  static constexpr wl_callback_listener kSync{synced};
};

WaylandDesktop::WaylandDesktop(std::string display) : name_(std::move(display)) {}

WaylandDesktop::~WaylandDesktop() {
  disconnect();
}

int WaylandDesktop::fd() const {
  return display_ == nullptr ? -1 : wl_display_get_fd(display_);
}

void WaylandDesktop::disconnect() {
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
}

int WaylandDesktop::connect(Deadline deadline) {
  if (display_ != nullptr) return kAXSuccess;
  display_ = wl_display_connect(name_.empty() ? nullptr : name_.c_str());
  if (display_ == nullptr) return kAXErrorAPIDisabled;
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &Events::kRegistry, this);
  // The first round trip lists the globals; the manager, once bound, announces the toplevels
  // before the second one ends.
  int code = roundTrip(deadline);
  if (code == kAXSuccess && manager_ != nullptr) code = roundTrip(deadline);
  return code;
}

int WaylandDesktop::flush(Deadline deadline) {
  while (wl_display_flush(display_) < 0) {
    // A closed connection (EPIPE) is not recorded as the display's error; it is broken all the
    // same.
    if (errno != EAGAIN) return kBroken;
    pollfd writable{wl_display_get_fd(display_), POLLOUT, 0};
    const int ready = ::poll(&writable, 1, millisecondsLeft(deadline));
    if (ready == 0) return kAXErrorCannotComplete;
    if (ready < 0 && errno != EINTR) return kBroken;
  }
  return kAXSuccess;
}

int WaylandDesktop::roundTrip(Deadline deadline) {
  bool synced = false;
  wl_callback* callback = wl_display_sync(display_);
  wl_callback_add_listener(callback, &Events::kSync, &synced);
  int code = kAXSuccess;
  while (!synced) {
    if (wl_display_dispatch_pending(display_) < 0) {
      code = kBroken;
      break;
    }
    if (synced) break;
    if (wl_display_prepare_read(display_) != 0) continue;
    code = flush(deadline);
    if (code != kAXSuccess) {
      wl_display_cancel_read(display_);
      break;
    }
    pollfd readable{wl_display_get_fd(display_), POLLIN, 0};
    const int ready = ::poll(&readable, 1, millisecondsLeft(deadline));
    if (ready <= 0) {
      wl_display_cancel_read(display_);
      if (ready < 0 && errno == EINTR) continue;
      code = ready == 0 ? kAXErrorCannotComplete : kBroken;
      break;
    }
    if (wl_display_read_events(display_) < 0) {
      code = kBroken;
      break;
    }
  }
  // A late answer to an abandoned callback is dropped by the library. A compositor that is only
  // slow keeps its connection; a broken one is dropped and opened afresh by the next call.
  wl_callback_destroy(callback);
  if (code == kBroken || wl_display_get_error(display_) != 0) {
    disconnect();
    return kAXErrorCannotComplete;
  }
  return code;
}

int WaylandDesktop::refresh(Deadline deadline) {
  const bool fresh = display_ == nullptr;
  int code = connect(deadline);
  if (code == kAXSuccess && !fresh) code = roundTrip(deadline);
  if (code != kAXSuccess) return code;
  if (display_ == nullptr) return kAXErrorCannotComplete;
  return manager_ == nullptr ? kAXErrorAPIDisabled : kAXSuccess;
}

void WaylandDesktop::dispatchAvailable() {
  if (display_ == nullptr) return;
  if (wl_display_prepare_read(display_) == 0) {
    pollfd readable{wl_display_get_fd(display_), POLLIN, 0};
    if (::poll(&readable, 1, 0) > 0) {
      wl_display_read_events(display_);
    } else {
      wl_display_cancel_read(display_);
    }
  }
  wl_display_dispatch_pending(display_);
  if (wl_display_get_error(display_) != 0) disconnect();
}

int WaylandDesktop::send(std::uint64_t toplevel, Deadline deadline, bool activation) {
  const int code = refresh(deadline);
  if (code != kAXSuccess) return code;
  const auto found = handles_.find(toplevel);
  if (found == handles_.end() || !table_.find(toplevel)) return kAXErrorInvalidUIElement;
  if (activation) {
    if (seat_ == nullptr) return kAXErrorCannotComplete;
    zwlr_foreign_toplevel_handle_v1_activate(found->second->proxy, seat_);
  } else {
    zwlr_foreign_toplevel_handle_v1_unset_minimized(found->second->proxy);
  }
  const int flushed = flush(deadline);
  if (flushed == kBroken || wl_display_get_error(display_) != 0) {
    disconnect();
    return kAXErrorCannotComplete;
  }
  return flushed;
}

int WaylandDesktop::activate(std::uint64_t toplevel, Deadline deadline) {
  return send(toplevel, deadline, true);
}

int WaylandDesktop::unsetMinimized(std::uint64_t toplevel, Deadline deadline) {
  return send(toplevel, deadline, false);
}

}  // namespace zumi
