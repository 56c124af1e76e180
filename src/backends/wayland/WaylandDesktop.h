// The compositor's toplevels over the foreign-toplevel protocol, read and driven with deadlines.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "backends/linux/Deadline.h"
#include "backends/wayland/ToplevelTable.h"

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;

namespace zumi {

// One connection to a Wayland compositor that binds the foreign-toplevel manager (version 3
// at most) and the first seat, and folds the toplevel events into a table. Nothing is opened
// before the first call; a lost connection is dropped and opened afresh by the next call.
// Failures come back as accessibility error codes: kAXErrorAPIDisabled when there is no
// compositor or it offers no manager, kAXErrorCannotComplete when it is gone or does not answer
// in time, kAXErrorInvalidUIElement for a toplevel that is not (or no longer) listed.
class WaylandDesktop {
 public:
  // `display` as WAYLAND_DISPLAY names it (a name in $XDG_RUNTIME_DIR or an absolute path);
  // empty: $WAYLAND_DISPLAY itself.
  explicit WaylandDesktop(std::string display = {});
  ~WaylandDesktop();
  WaylandDesktop(const WaylandDesktop&) = delete;
  WaylandDesktop& operator=(const WaylandDesktop&) = delete;

  // Reads every event the compositor has sent up to now, with one round trip.
  int refresh(Deadline deadline);
  // The toplevels as of the last refresh or dispatch.
  const ToplevelTable& toplevels() const { return table_; }
  // Asks the compositor to activate the toplevel on the seat (which also raises it), or to
  // un-minimise it. The request is sent, not awaited.
  int activate(std::uint64_t toplevel, Deadline deadline);
  int unsetMinimized(std::uint64_t toplevel, Deadline deadline);
  // The version of the manager bound; 0 when none is.
  std::uint32_t managerVersion() const { return managerVersion_; }

  // For an event loop that watches the connection: its descriptor (-1 when closed), and reading
  // what has arrived without waiting.
  int fd() const;
  void dispatchAvailable();

 private:
  struct Handle;
  struct Events;

  int connect(Deadline deadline);
  void disconnect();
  int roundTrip(Deadline deadline);
  int flush(Deadline deadline);
  int send(std::uint64_t toplevel, Deadline deadline, bool activation);

  std::string name_;
  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  zwlr_foreign_toplevel_manager_v1* manager_ = nullptr;
  std::uint32_t managerVersion_ = 0;
  wl_seat* seat_ = nullptr;
  std::uint32_t seatName_ = 0;
  std::map<std::uint64_t, std::unique_ptr<Handle>> handles_;
  ToplevelTable table_;
};

}  // namespace zumi
