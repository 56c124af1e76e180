// The strip as the program assembles it on Qt, for the tests of the Qt shell: the controller's
// status bar over strip windows.
#pragma once

#include "backends/qt/QtDefaults.h"
#include "backends/qt/QtStripSurface.h"
#include "backends/qt/QtStripSurfaces.h"
#include "platform/StatusBar.h"
#include "strip/SurfaceStatusBar.h"

namespace zumi {

// The window that shows a status item made by a SurfaceStatusBar over QtStripSurfaces.
inline QtStripWindow* stripWindow(StatusItem& item) {
  auto& surface = static_cast<QtStripSurface&>(static_cast<SurfaceStatusItem&>(item).surface());
  return surface.stripWindow();
}

}  // namespace zumi
