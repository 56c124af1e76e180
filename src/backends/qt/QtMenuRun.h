// Runs a menu until it closes, as one menu of the desktop, also when the program is shown
// through XWayland beside native Wayland windows.
#pragma once

#include <QAction>
#include <QMenu>
#include <QPoint>

namespace zumi {

// Pops `menu` up at `at` (screen coordinates) and returns the chosen action (null when none),
// once it has closed. Any press outside the menu closes it; a press on a strip window also
// counts as that strip's click. Through XWayland, where the X server does not see the presses on
// native windows, a transparent cover under the menu takes the presses outside it.
const QAction* runMenu(QMenu& menu, QPoint at);

}  // namespace zumi
