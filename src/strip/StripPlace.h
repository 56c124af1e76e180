// Where the strip is shown on this desktop, from what answers there now.
#pragma once

namespace zumi {

enum class StripPlace {
  topBar,   // in GNOME's top bar, through the project's shell extension
  overlay,  // an override-redirect window through XWayland, above the compositor's windows
  dock,     // the program's own dock window at the top of the screen
};

// The top bar while the shell extension answers; otherwise an overlay window when the
// compositor's toplevel protocol is the window layer (a wlroots compositor, which centres and
// focuses X11 windows of other kinds), else the dock window.
StripPlace chooseStripPlace(bool extensionAnswers, bool compositorToplevels);

}  // namespace zumi
