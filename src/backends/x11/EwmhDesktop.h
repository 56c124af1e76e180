// The desktop as an EWMH window manager describes it, read and driven with deadlines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backends/linux/Deadline.h"
#include "backends/x11/ClientWindow.h"
#include "backends/x11/XConnection.h"
#include "platform/Accessibility.h"

namespace zumi {

// A value read from the desktop, or the error code that says why there is none:
// kAXErrorInvalidUIElement for a window that is not (or no longer) managed, kAXErrorNoValue
// for a property the window does not have, kAXErrorAPIDisabled without an EWMH window
// manager, kAXErrorCannotComplete when the server is gone or does not answer in time.
template <class T>
struct DesktopAnswer {
  int code = kAXSuccess;
  T value{};
  bool ok() const { return code == kAXSuccess; }
};

// Managed windows, their processes, titles and minimised states, the active window, and
// activation requests. Every call is bounded by its deadline; failures come back as the
// accessibility error codes.
class EwmhDesktop {
 public:
  // `display` as for XConnection: empty means $DISPLAY.
  explicit EwmhDesktop(std::string display = {});

  // Whether there is an X server with an EWMH window manager: the root's
  // _NET_SUPPORTING_WM_CHECK names a window whose own _NET_SUPPORTING_WM_CHECK names itself.
  // Asked afresh at every call.
  bool hasWindowManager(Deadline deadline);
  // The same question with the answer's reason: kAXSuccess with an EWMH window manager,
  // kAXErrorAPIDisabled without one, kAXErrorCannotComplete when the X server cannot tell (none
  // reachable, or no answer in time).
  int windowManagerState(Deadline deadline);

  // The managed windows (_NET_CLIENT_LIST) with their processes and minimised states, the top
  // of the stack first (see topFirst). Windows that close while they are read are left out.
  DesktopAnswer<std::vector<ClientWindow>> clients(Deadline deadline);

  // The active window (_NET_ACTIVE_WINDOW); XCB_NONE when there is none.
  DesktopAnswer<std::uint32_t> activeWindow(Deadline deadline);

  // The process that owns a window (_NET_WM_PID).
  DesktopAnswer<std::uint32_t> processOf(std::uint32_t window, Deadline deadline);

  // Whether a managed window is minimised (_NET_WM_STATE_HIDDEN).
  DesktopAnswer<bool> isHidden(std::uint32_t window, Deadline deadline);

  // The title of a managed window: _NET_WM_NAME, else WM_NAME, else the empty text.
  DesktopAnswer<std::string> title(std::uint32_t window, Deadline deadline);

  // Asks the window manager to activate a managed window, which also un-minimises and raises
  // it: a _NET_ACTIVE_WINDOW request with source indication 2 and a current server time. The
  // request is sent, not awaited.
  int activate(std::uint32_t window, Deadline deadline);

 private:
  // kAXSuccess with an EWMH window manager; kAXErrorAPIDisabled without one;
  // kAXErrorCannotComplete when the server cannot tell (gone, or no answer in time).
  int checkWindowManager(Deadline deadline);
  // kAXSuccess when the connection is open to a server with an EWMH window manager; the code
  // that says why not otherwise. The manager is checked once per connection.
  int ready(Deadline deadline);
  // Whether the reply to a _NET_CLIENT_LIST request lists `window`; the code when the list
  // could not be read.
  DesktopAnswer<bool> listed(XRequest<xcb_get_property_reply_t>& clientList, std::uint32_t window,
                             Deadline deadline);
  XRequest<xcb_get_property_reply_t> clientListRequest();

  XConnection connection_;
  std::uint64_t verified_ = 0;  // the connection whose window manager was found, by generation
};

}  // namespace zumi
