// The windows the window manager manages, as plain values, and the choices made over them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace zumi {

struct ClientWindow {
  std::uint32_t id = 0;
  std::optional<std::uint32_t> pid;  // absent: the window names no process (_NET_WM_PID)
  bool hidden = false;               // minimised: _NET_WM_STATE holds _NET_WM_STATE_HIDDEN
  friend bool operator==(const ClientWindow&, const ClientWindow&) = default;
};

// The managed windows in `clientList` ordered by `stacking` (_NET_CLIENT_LIST_STACKING, bottom
// to top), the top first; those the stacking list lacks follow in their client-list order. The
// two lists are not updated at the same moment, and a window belongs to the desktop only while
// the client list holds it.
std::vector<std::uint32_t> topFirst(const std::vector<std::uint32_t>& clientList,
                                    const std::vector<std::uint32_t>& stacking);

// The windows of process `pid`, in the order given.
std::vector<ClientWindow> windowsOfProcess(const std::vector<ClientWindow>& clients, int pid);

// True when there is at least one window and every one is hidden.
bool allHidden(const std::vector<ClientWindow>& windows);

// Whether `id` is one of `windows`.
bool containsWindow(const std::vector<ClientWindow>& windows, std::uint32_t id);

}  // namespace zumi
