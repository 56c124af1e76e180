// Which window layer runs: the compositor's toplevel protocol or EWMH on an X display.
#pragma once

#include <functional>

namespace zumi {

enum class WindowLayer { x11, wayland };

// The Wayland layer when WAYLAND_DISPLAY names a compositor (`waylandDisplay` set and not empty)
// and `offersManager` says it offers the toplevel manager; the X11 layer otherwise. The
// compositor is asked only when there is one to ask.
WindowLayer chooseWindowLayer(const char* waylandDisplay,
                              const std::function<bool()>& offersManager);

}  // namespace zumi
