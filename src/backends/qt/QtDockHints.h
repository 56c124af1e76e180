// Marks a Qt top-level window as the strip's dock on X11; nothing on other platforms.
#pragma once

class QWidget;

namespace zumi {

// Writes the dock's hints (see applyDockHints) onto the native window of `window`, which must
// exist and not be mapped yet, and from then on asks the window manager again to show it on
// every desktop each time the window has been mapped (see requestAllDesktops). True when the
// hints were written.
bool markAsDock(QWidget& window);

}  // namespace zumi
