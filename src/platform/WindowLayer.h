// The desktop's windows as the program needs them: the editor's windows, activating them, and
// word when they change. One backend a kind of desktop (EWMH, wlr foreign-toplevel, KWin, the
// GNOME Shell extension); the accessibility the controller speaks is built once on top of it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zumi {

// One top-level window as the desktop describes it.
struct LayerWindow {
  std::uint64_t id = 0;    // the backend's own number for the window, never 0
  std::string appId;       // the application id, or the WM class on X11
  std::optional<int> pid;  // the owning process, when the desktop tells it
  std::string title;
  bool minimized = false;
  bool active = false;         // the window has the focus
  std::optional<int> desktop;  // the virtual desktop, when known
  friend bool operator==(const LayerWindow&, const LayerWindow&) = default;
};

// Why a call could not be answered.
enum class LayerStatus {
  ok,
  unavailable,  // the desktop offers no way to see windows (no EWMH manager, no protocol, ...)
  unreachable,  // the display or service is gone, or did not answer in time
  noWindow,     // the window is not (or no longer) one the layer knows
};

// Whether detection can work here, and when not, what the user is told is missing.
struct LayerAvailability {
  LayerStatus status = LayerStatus::ok;
  std::string explanation;  // in the program's voice; empty when nothing needs saying
};

struct LayerWindows {
  LayerStatus status = LayerStatus::ok;
  std::vector<LayerWindow> windows;  // the front first: stacking or activation order
};

class WindowLayer {
 public:
  virtual ~WindowLayer() = default;
  // The windows now, from the table the desktop's events keep current: an answer in which
  // nothing changed costs no round trip.
  virtual LayerWindows windows() = 0;
  // Ask the desktop to bring the window forward (which also un-minimises it), or only to
  // un-minimise it. Sent within `timeoutSec`, not awaited.
  virtual LayerStatus activate(std::uint64_t window, double timeoutSec) = 0;
  virtual LayerStatus unminimize(std::uint64_t window, double timeoutSec) = 0;
  // Called on the event loop whenever the table changed.
  virtual void setChangeHandler(std::function<void()> changed) = 0;
  // Blocks until the table changes or `timeoutSec` passed; for callers that must see the effect
  // of a request before they go on. True when it changed.
  virtual bool waitForChange(double timeoutSec) = 0;
  virtual LayerAvailability availability() = 0;
};

}  // namespace zumi
