// The compositor's toplevels over the foreign-toplevel protocol: a window layer whose table the
// compositor's events keep current.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "backends/linux/Deadline.h"
#include "backends/wayland/ToplevelTable.h"
#include "platform/WindowLayer.h"

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;

namespace zumi {

// One connection to a Wayland compositor that binds the foreign-toplevel manager (version 3
// at most) and the first seat, and folds the toplevel events into a table. Reads answer from the
// table after taking in what has arrived, without writing to the compositor. Nothing is opened
// before the first call. A lost connection is dropped and opened afresh by a later call, at once
// and then with a growing back-off while the compositor stays away. A request the compositor does
// not confirm in time marks it stalled: until it answers again, every call asks it first, and
// says it is unreachable while it does not answer. The windows carry no process id (the protocol
// tells none) and no desktop.
class WaylandDesktop final : public WindowLayer {
 public:
  // How long connecting, and asking a stalled compositor, may take.
  static constexpr double kWaitSec = 0.2;
  // The longest pause between attempts to reach a compositor that went away.
  static constexpr std::chrono::seconds kMaxBackOff{10};

  // `display` as WAYLAND_DISPLAY names it (a name in $XDG_RUNTIME_DIR or an absolute path);
  // empty: $WAYLAND_DISPLAY itself.
  explicit WaylandDesktop(std::string display = {});
  ~WaylandDesktop() override;
  WaylandDesktop(const WaylandDesktop&) = delete;
  WaylandDesktop& operator=(const WaylandDesktop&) = delete;

  // The editor's toplevels: every toplevel, the most recently activated first; only the latest
  // activated one counts as active.
  LayerWindows windows() override;
  // An activate request on the seat, after an unset_minimized request when the toplevel is
  // minimised; or only the latter. Confirmed by the compositor within `timeoutSec`.
  LayerStatus activate(std::uint64_t window, double timeoutSec) override;
  LayerStatus unminimize(std::uint64_t window, double timeoutSec) override;
  void setChangeHandler(std::function<void()> changed) override { changed_ = std::move(changed); }
  bool waitForChange(double timeoutSec) override;
  // Available with a compositor that offers the manager. There is no permission to ask for, so
  // there is nothing to explain.
  LayerAvailability availability() override;

  // For an event loop that watches the connection: its descriptor (-1 while closed), told to
  // the handler whenever it changes, and reading what has arrived without waiting.
  int fd() const;
  void setDescriptorHandler(std::function<void(int fd)> handler) {
    descriptorChanged_ = std::move(handler);
  }
  void readEvents();
  // The version of the manager bound; 0 when none is.
  std::uint32_t managerVersion() const { return managerVersion_; }

 private:
  struct Handle;
  struct Events;

  // The connection's status now, connecting first when it is closed and the back-off allows,
  // and asking a stalled compositor whether it answers again.
  LayerStatus ready();
  int connect(Deadline deadline);
  void disconnect();
  int roundTrip(Deadline deadline);
  int flush(Deadline deadline);
  LayerStatus send(std::uint64_t toplevel, double timeoutSec, bool activation);
  void announceChanges();

  std::string name_;
  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  zwlr_foreign_toplevel_manager_v1* manager_ = nullptr;
  std::uint32_t managerVersion_ = 0;
  wl_seat* seat_ = nullptr;
  std::uint32_t seatName_ = 0;
  std::map<std::uint64_t, std::unique_ptr<Handle>> handles_;
  ToplevelTable table_;
  std::uint64_t announced_ = 0;  // the table's version last told to the change handler
  bool stalled_ = false;
  LayerStatus closedStatus_ = LayerStatus::unavailable;  // why there is no connection
  std::chrono::steady_clock::time_point retryAt_{};
  std::chrono::milliseconds backOff_{0};
  std::function<void()> changed_;
  std::function<void(int)> descriptorChanged_;
};

}  // namespace zumi
