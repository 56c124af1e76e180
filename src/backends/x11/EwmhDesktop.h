// The desktop as an EWMH window manager describes it: a window layer whose table the X server's
// property events keep current.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backends/linux/Deadline.h"
#include "backends/x11/XConnection.h"
#include "platform/WindowLayer.h"

namespace zumi {

// The managed windows (_NET_CLIENT_LIST, the top of the stack first: see topFirst), each with
// its process (_NET_WM_PID), class (WM_CLASS), title (_NET_WM_NAME, else WM_NAME), minimised
// state (_NET_WM_STATE_HIDDEN) and desktop (_NET_WM_DESKTOP); the active window
// (_NET_ACTIVE_WINDOW); and whether an EWMH window manager runs: the root's
// _NET_SUPPORTING_WM_CHECK names a window whose own _NET_SUPPORTING_WM_CHECK names itself.
//
// The layer listens for changes of these properties on the root and on every managed window,
// and for the end of the manager's check window; it reads a property again only when its change
// is reported, so a read in which nothing changed sends nothing to the server. Titles are read up
// to kTitleBytes. The connection is opened at the first call and again after it broke. A server
// that does not answer in time counts as stalled: until it answers again, every call asks it
// first, and the layer is unreachable while it does not answer.
class EwmhDesktop final : public WindowLayer {
 public:
  // How long a read of what changed, and a question to a stalled server, may take.
  static constexpr double kWaitSec = 0.2;
  // The most of a title that is read; a longer one is cut.
  static constexpr std::uint32_t kTitleBytes = 4096;

  // `display` as for XConnection: empty means $DISPLAY.
  explicit EwmhDesktop(std::string display = {});

  LayerWindows windows() override;
  // A _NET_ACTIVE_WINDOW request with source indication 2 and a current server time, which
  // also un-minimises and raises the window; sent within `timeoutSec`, not awaited. EWMH has no
  // request that only un-minimises: unminimize sends the same.
  LayerStatus activate(std::uint64_t window, double timeoutSec) override;
  LayerStatus unminimize(std::uint64_t window, double timeoutSec) override;
  void setChangeHandler(std::function<void()> changed) override { changed_ = std::move(changed); }
  bool waitForChange(double timeoutSec) override;
  // Available with an EWMH window manager; the explanation says what detection needs and what
  // is missing now (see trustExplanation).
  LayerAvailability availability() override;

  // For an event loop that watches the connection: its descriptor (-1 while closed), told to
  // the handler whenever it changes, and reading what has arrived without waiting.
  int fd() const;
  void setDescriptorHandler(std::function<void(int fd)> handler) {
    descriptorChanged_ = std::move(handler);
  }
  void readEvents();
  // What has been written to the server on the connection open now, in bytes: for measuring
  // that an idle read sends nothing.
  std::uint64_t bytesWritten() const;

 private:
  struct Client {
    std::optional<int> pid;
    std::string appId;
    std::optional<std::string> netName;  // _NET_WM_NAME, decoded
    std::string name;                    // WM_NAME, decoded
    bool hidden = false;
    std::optional<int> desktop;
    friend bool operator==(const Client&, const Client&) = default;
  };

  // The status now: the connection opened and the table filled when needed, a stalled server
  // asked whether it answers again.
  LayerStatus ready();
  // Takes in one event; true when it was about the table.
  bool take(const xcb_generic_event_t* event);
  // Reads again what changed, within `deadline`; false when the server did not answer.
  bool refresh(Deadline deadline);
  bool refreshManager(Deadline deadline);
  bool refreshRoot(Deadline deadline);
  bool refreshClients(Deadline deadline);
  void listenTo(xcb_window_t window, std::uint32_t events);
  // Notes a wait that ended without an answer.
  void fail(XOutcome outcome);
  // Tells the handlers what changed since they were last told: the descriptor, the table.
  void changed();

  XConnection connection_;
  std::uint64_t tableGeneration_ = 0;  // the connection the table was read on; 0: none
  bool stalled_ = false;
  // The table.
  bool managed_ = false;  // an EWMH window manager runs
  xcb_window_t check_ = XCB_NONE;
  std::vector<std::uint32_t> clientList_;
  std::vector<std::uint32_t> stacking_;
  xcb_window_t active_ = XCB_NONE;
  std::map<std::uint32_t, Client> clients_;
  // What is to be read again.
  bool managerDirty_ = false;
  std::set<xcb_atom_t> rootDirty_;
  std::map<std::uint32_t, std::set<xcb_atom_t>> clientDirty_;
  std::uint64_t version_ = 0;  // counts the changes of the table
  std::uint64_t announced_ = 0;
  int toldFd_ = -1;  // the descriptor last told to the handler, and of which connection
  std::uint64_t toldGeneration_ = 0;
  std::function<void()> changed_;
  std::function<void(int)> descriptorChanged_;
};

}  // namespace zumi
