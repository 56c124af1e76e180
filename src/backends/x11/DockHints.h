// The X properties that make a window a strip: a dock on every workspace, out of task bars and
// pagers, above other windows, undecorated, and never given the keyboard focus.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zumi {

// `_NET_WM_DESKTOP` of a window shown on every workspace.
inline constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;

// How the strip presents itself to the window manager.
enum class StripWindowType {
  dock,      // _NET_WM_WINDOW_TYPE_DOCK: kept where it asks to be, above other windows
  floating,  // _NET_WM_WINDOW_TYPE_UTILITY: for i3, which stretches a dock over the width of
             // its bar area but keeps a floating utility window where it asks to be, and sticky
};

// The type for the window manager that names itself `managerName` (the _NET_WM_NAME of its
// _NET_SUPPORTING_WM_CHECK window; empty when none runs).
StripWindowType stripWindowType(std::string_view managerName);

// The name the running window manager gives itself; empty when there is none.
std::string windowManagerName(xcb_connection_t* connection);

// `atoms` followed by those of `added` it lacks, in their order.
std::vector<xcb_atom_t> withAtoms(std::vector<xcb_atom_t> atoms,
                                  const std::vector<xcb_atom_t>& added);

// `atoms` without `removed`.
std::vector<xcb_atom_t> withoutAtom(std::vector<xcb_atom_t> atoms, xcb_atom_t removed);

// Writes the hints onto `window`, which is not mapped (a window manager reads most of them only
// when a window is mapped): window type dock (or the floating type the running window manager
// needs, see stripWindowType); desktop `kAllDesktops`; states sticky,
// skip-taskbar, skip-pager and above, added to those already set; the input hint false and
// WM_TAKE_FOCUS taken out of WM_PROTOCOLS, so that neither model of ICCCM focus applies; Motif
// hints without decorations. Returns false when the server refused any of it.
bool applyDockHints(xcb_connection_t* connection, xcb_window_t window);

// Asks the window manager, as EWMH has a client ask for a mapped window, to show `window` on
// every desktop: a _NET_WM_DESKTOP message with kAllDesktops (source: a pager) to the root.
// Needed where the manager puts a new window on a desktop of its own choosing whatever the
// property said when it was mapped (KWin does so with Qt's tool windows, which name the
// application's leader window as the one they belong to). False when it could not be sent.
bool requestAllDesktops(xcb_connection_t* connection, xcb_window_t window);

}  // namespace zumi
