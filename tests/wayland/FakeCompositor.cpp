// A compositor double offering the foreign-toplevel manager and a seat.
#include "FakeCompositor.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include <wayland-server.h>

#include "wlr-foreign-toplevel-management-unstable-v1-server-protocol.h"

namespace zumi::wltest {

namespace {

// Runs a small Wayland server on its own thread, while the test's thread changes the toplevels
// through the public methods. Both sides share the toplevels, the bound managers and the request
// log under one mutex. A client that binds the manager gets a handle for each toplevel, and later
// changes are sent to all handles of that toplevel. Requests come in through Calls, are logged,
// and may change states, which are then sent back as events.
int listenOn(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The terminating NUL must fit as well, so a path exactly as long as sun_path is already too
  // long.
  if (path.size() >= sizeof address.sun_path) {
    ::close(fd);
    return -1;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  ::unlink(path.c_str());
  // bind fails if a file exists at the path, so one left by an earlier socket has to be unlinked
  // before this.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 16) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

// The request handlers and resource callbacks, which run on the compositor's thread with the
// mutex held.
struct FakeCompositor::Calls {
  // One per handle resource, created in announce and deleted in handleGone. It keeps the
  // toplevel's number, not a pointer, because the map entry can be erased while the handle lives
  // on.
  struct HandleData {
    FakeCompositor* compositor;
    int id;
  };

  static HandleData* data(wl_resource* resource) {
    return static_cast<HandleData*>(wl_resource_get_user_data(resource));
  }
  // The title is looked up when the request arrives, so a renamed toplevel is logged under its new
  // title, and a closed one as "activate ?".
  static void record(wl_resource* resource, const std::string& request) {
    HandleData* handle = data(resource);
    auto& toplevels = handle->compositor->toplevels_;
    const auto found = toplevels.find(handle->id);
    handle->compositor->requests_.push_back(
        request + " " + (found == toplevels.end() ? std::string("?") : found->second.title));
  }
  // Removing the state before adding it keeps it from being listed twice. With {1, 2}, unsetting 1
  // leaves {2}, while setting 1 gives {2, 1}. The states are sent even if nothing changed.
  static void changeStates(wl_resource* resource, std::uint32_t state, bool set) {
    HandleData* handle = data(resource);
    FakeCompositor* compositor = handle->compositor;
    if (!compositor->options_.honourRequests) return;
    const auto found = compositor->toplevels_.find(handle->id);
    if (found == compositor->toplevels_.end()) return;
    auto& states = found->second.states;
    states.erase(std::remove(states.begin(), states.end(), state), states.end());
    if (set) states.push_back(state);
    compositor->sendAll(handle->id);
  }

  static void setMaximized(wl_client*, wl_resource* r) { record(r, "set_maximized"); }
  static void unsetMaximized(wl_client*, wl_resource* r) { record(r, "unset_maximized"); }
  static void setMinimized(wl_client*, wl_resource* r) {
    record(r, "set_minimized");
    changeStates(r, kMinimized, true);
  }
  static void unsetMinimized(wl_client*, wl_resource* r) {
    record(r, "unset_minimized");
    changeStates(r, kMinimized, false);
  }
  static void activate(wl_client*, wl_resource* r, wl_resource* seat) {
    record(r, seat == nullptr ? "activate-without-seat" : "activate");
    HandleData* handle = data(r);
    if (handle->compositor->options_.honourRequests) handle->compositor->activateOnly(handle->id);
  }
  static void close(wl_client*, wl_resource* r) { record(r, "close"); }
  static void setRectangle(wl_client*, wl_resource*, wl_resource*, int32_t, int32_t, int32_t,
                           int32_t) {}
  static void destroy(wl_client*, wl_resource* r) { wl_resource_destroy(r); }
  static void setFullscreen(wl_client*, wl_resource* r, wl_resource*) {
    record(r, "set_fullscreen");
  }
  static void unsetFullscreen(wl_client*, wl_resource* r) { record(r, "unset_fullscreen"); }

  // The entries are matched by position, so their order must be that of the requests in the
  // protocol's interface struct.
  static constexpr struct zwlr_foreign_toplevel_handle_v1_interface kHandle {
    setMaximized, unsetMaximized, setMinimized, unsetMinimized, activate, close, setRectangle,
        destroy, setFullscreen, unsetFullscreen
  };

  // Runs whenever the resource is destroyed, by the client's request or because the client is
  // gone. Without the removal, sendAll would later send through a freed resource.
  static void handleGone(wl_resource* resource) {
    HandleData* handle = data(resource);
    const auto found = handle->compositor->toplevels_.find(handle->id);
    if (found != handle->compositor->toplevels_.end()) {
      auto& handles = found->second.handles;
      handles.erase(std::remove(handles.begin(), handles.end(), resource), handles.end());
    }
    delete handle;
  }

  // Destroying the manager runs managerGone, so toplevels added later are no longer announced to
  // it. Handles it already gave out stay alive.
  static void stop(wl_client*, wl_resource* manager) {
    zwlr_foreign_toplevel_manager_v1_send_finished(manager);
    wl_resource_destroy(manager);
  }

  static constexpr struct zwlr_foreign_toplevel_manager_v1_interface kManager { stop };

  static void managerGone(wl_resource* resource) {
    auto* compositor = static_cast<FakeCompositor*>(wl_resource_get_user_data(resource));
    auto& managers = compositor->managers_;
    managers.erase(std::remove(managers.begin(), managers.end(), resource), managers.end());
  }

  static void bindManager(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
    auto* compositor = static_cast<FakeCompositor*>(data);
    wl_resource* manager = wl_resource_create(client, &zwlr_foreign_toplevel_manager_v1_interface,
                                              static_cast<int>(version), id);
    if (manager == nullptr) return;
    wl_resource_set_implementation(manager, &kManager, compositor, managerGone);
    compositor->managers_.push_back(manager);
    // A client that binds late still learns of the toplevels that exist, in the order of their
    // numbers.
    for (const auto& [number, toplevel] : compositor->toplevels_) {
      compositor->announce(number, manager);
    }
  }

  // The seat reports no pointer, keyboard or touch; it is there for clients to pass with activate.
  static void bindSeat(wl_client* client, void*, std::uint32_t version, std::uint32_t id) {
    wl_resource* seat =
        wl_resource_create(client, &wl_seat_interface, static_cast<int>(version), id);
    if (seat == nullptr) return;
    wl_resource_set_implementation(seat, nullptr, nullptr, nullptr);
    wl_seat_send_capabilities(seat, 0);
  }
};

FakeCompositor::FakeCompositor(std::string socketPath, CompositorOptions options)
    : socketPath_(std::move(socketPath)), options_(options) {
  display_ = wl_display_create();
  const int fd = listenOn(socketPath_);
  // The display takes over the descriptor when this succeeds. The result is stored before the
  // thread starts, so listening() can read it without the lock.
  listening_ = fd >= 0 && wl_display_add_socket_fd(display_, fd) == 0;
  if (options_.offerManager) {
    wl_global_create(display_, &zwlr_foreign_toplevel_manager_v1_interface,
                     static_cast<int>(options_.managerVersion), this, Calls::bindManager);
  }
  wl_global_create(display_, &wl_seat_interface, 1, this, Calls::bindSeat);
  logger_ = wl_display_add_protocol_logger(
      display_,
      [](void* data, wl_protocol_logger_type type, const wl_protocol_logger_message*) {
        // The logger sees events as well as requests, and only requests are counted. The counter
        // is atomic because requestCount() reads it without the mutex.
        if (type == WL_PROTOCOL_LOGGER_REQUEST) ++static_cast<FakeCompositor*>(data)->received_;
      },
      this);
  // Started last, since the setup above touches the display without holding the mutex.
  thread_ = std::thread([this] { run(); });
}

FakeCompositor::~FakeCompositor() {
  {
    // The inner block releases the mutex before the join; otherwise run() would wait for it and
    // the join would never end.
    std::lock_guard lock(mutex_);
    running_ = false;
  }
  thread_.join();
  wl_protocol_logger_destroy(logger_);
  // Destroying the clients runs handleGone and managerGone, which still need the maps and lists of
  // this object.
  wl_display_destroy_clients(display_);
  wl_display_destroy(display_);
  ::unlink(socketPath_.c_str());
}

void FakeCompositor::run() {
  wl_event_loop* loop = wl_display_get_event_loop(display_);
  // Input wakes the poll at once, and its 5 ms limit lets the loop notice a stop or a freeze when
  // no client sends.
  pollfd events{wl_event_loop_get_fd(loop), POLLIN, 0};
  for (;;) {
    bool frozen = false;
    {
      std::lock_guard lock(mutex_);
      if (!running_) return;
      frozen = frozen_;
      if (!frozen) {
        // The zero timeout keeps dispatch from waiting for input with the mutex held, which would
        // block the test's calls.
        wl_event_loop_dispatch(loop, 0);
        wl_display_flush_clients(display_);
      }
    }
    // A frozen loop sleeps instead of polling, because unread input would make poll return at once
    // and the loop would spin.
    if (frozen) {
      ::usleep(5000);
    } else {
      ::poll(&events, 1, 5);
    }
  }
}

// Sends the full set of properties, changed or not, and closes it with "done", which tells the
// client to apply them together.
void FakeCompositor::send(int id, wl_resource* handle) {
  const Toplevel& toplevel = toplevels_.at(id);
  zwlr_foreign_toplevel_handle_v1_send_title(handle, toplevel.title.c_str());
  zwlr_foreign_toplevel_handle_v1_send_app_id(handle, toplevel.appId.c_str());
  wl_array states;
  wl_array_init(&states);
  for (const std::uint32_t state : toplevel.states) {
    *static_cast<std::uint32_t*>(wl_array_add(&states, sizeof state)) = state;
  }
  zwlr_foreign_toplevel_handle_v1_send_state(handle, &states);
  wl_array_release(&states);
  zwlr_foreign_toplevel_handle_v1_send_done(handle);
}

void FakeCompositor::sendAll(int id) {
  for (wl_resource* handle : toplevels_.at(id).handles) send(id, handle);
}

void FakeCompositor::announce(int id, wl_resource* manager) {
  // The last argument, id 0, makes the server library choose a new object id.
  wl_resource* handle = wl_resource_create(wl_resource_get_client(manager),
                                           &zwlr_foreign_toplevel_handle_v1_interface,
                                           wl_resource_get_version(manager), 0);
  if (handle == nullptr) return;
  wl_resource_set_implementation(handle, &Calls::kHandle, new Calls::HandleData{this, id},
                                 Calls::handleGone);
  toplevels_.at(id).handles.push_back(handle);
  // This event introduces the handle to the client, so it must go out before any event on the
  // handle itself.
  zwlr_foreign_toplevel_manager_v1_send_toplevel(manager, handle);
  send(id, handle);
}

void FakeCompositor::activateOnly(int id) {
  for (auto& [number, toplevel] : toplevels_) {
    auto& states = toplevel.states;
    const bool was = std::find(states.begin(), states.end(), kActivated) != states.end();
    const bool now = number == id;
    // Toplevels whose state stays the same are skipped. If 1 is active and 2 is activated, both
    // are sent; activating 2 again sends nothing.
    if (was == now) continue;
    if (now) {
      states.push_back(kActivated);
    } else {
      states.erase(std::remove(states.begin(), states.end(), kActivated), states.end());
    }
    sendAll(number);
  }
}

int FakeCompositor::add(const std::string& title, const std::string& appId,
                        std::vector<std::uint32_t> states) {
  std::lock_guard lock(mutex_);
  // Numbers start at 1 and are not reused, which leaves 0 free to mark the handles of a closed
  // toplevel.
  const int id = ++lastId_;
  toplevels_[id] = Toplevel{title, appId, std::move(states), {}};
  for (wl_resource* manager : managers_) announce(id, manager);
  // Flushing here sends the events at once instead of at the loop's next pass, even while the
  // compositor is frozen.
  wl_display_flush_clients(display_);
  return id;
}

void FakeCompositor::setStates(int toplevel, std::vector<std::uint32_t> states) {
  std::lock_guard lock(mutex_);
  // An unknown or closed number makes at() throw std::out_of_range.
  toplevels_.at(toplevel).states = std::move(states);
  sendAll(toplevel);
  wl_display_flush_clients(display_);
}

void FakeCompositor::setTitle(int toplevel, const std::string& title) {
  std::lock_guard lock(mutex_);
  toplevels_.at(toplevel).title = title;
  sendAll(toplevel);
  wl_display_flush_clients(display_);
}

void FakeCompositor::close(int toplevel) {
  std::lock_guard lock(mutex_);
  for (wl_resource* handle : toplevels_.at(toplevel).handles) {
    zwlr_foreign_toplevel_handle_v1_send_closed(handle);
    Calls::data(handle)->id = 0;  // the handle outlives the toplevel until the client destroys it
  }
  // Erased last, because the loop above walks the handle list stored in this entry.
  toplevels_.erase(toplevel);
  wl_display_flush_clients(display_);
}

std::vector<std::uint32_t> FakeCompositor::states(int toplevel) {
  std::lock_guard lock(mutex_);
  return toplevels_.at(toplevel).states;
}

std::vector<std::string> FakeCompositor::requests() {
  std::lock_guard lock(mutex_);
  return requests_;
}

void FakeCompositor::freeze(bool frozen) {
  // Dispatch runs under the same mutex, so once freeze(true) returns no request is still being
  // handled.
  std::lock_guard lock(mutex_);
  frozen_ = frozen;
}

}  // namespace zumi::wltest
