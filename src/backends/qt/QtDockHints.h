// Marks a Qt top-level window as the strip's dock on X11; nothing on other platforms.
#pragma once

class QWidget;

namespace zumi {

// Writes the dock's hints (see applyDockHints) onto the native window of `window`, which must
// exist and not be mapped yet. True when they were written.
bool markAsDock(QWidget& window);

}  // namespace zumi
