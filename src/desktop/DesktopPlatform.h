// The real services of the Linux desktop, assembled into the controller's platform bundle.
#pragma once

#include "backends/posix/PosixBundles.h"
#include "backends/posix/PosixClock.h"
#include "backends/posix/PosixFiles.h"
#include "backends/posix/PosixLocks.h"
#include "backends/qt/QtApplication.h"
#include "backends/qt/QtDefaults.h"
#include "backends/qt/QtNotifications.h"
#include "backends/qt/QtProcesses.h"
#include "backends/qt/QtScheduler.h"
#include "backends/qt/QtStripSurfaces.h"
#include "backends/qt/QtTextMeasure.h"
#include "backends/qt/QtUi.h"
#include "backends/qt/QtWorkspace.h"
#include "backends/wayland/WaylandAccessibility.h"
#include "backends/x11/ProcRunningApplications.h"
#include "backends/x11/X11Accessibility.h"
#include "desktop/DesktopRequests.h"
#include "platform/Platform.h"
#include "strip/SurfaceStatusBar.h"

#include <QTimer>

namespace zumi {

class DesktopPlatform {
 public:
  explicit DesktopPlatform(PosixFiles& files);

  // The services, handed to the controller.
  Platform services();
  QtApplication& application() { return application_; }

 private:
  PosixClock clock_;
  QtScheduler scheduler_;
  PosixFiles& files_;
  QtProcesses processes_;
  QtApplication application_;
  PosixBundles bundles_;
  X11Accessibility accessibility_;
  WaylandAccessibility waylandAccessibility_;
  bool onWayland_ = false;  // the window layer, chosen once at start-up
  QTimer waylandDrain_;     // reads the compositor's events between queries
  ProcApplicationList applications_{bundles_, accessibility_};
  QtWorkspace workspace_;
  QtDefaults defaults_;
  QtStripSurfaces surfaces_;
  QtStripSurfaces overlaySurfaces_{true};  // the strip on the Wayland layer
  SurfaceStatusBar statusBar_{surfaces_, defaults_};
  SurfaceStatusBar overlayStatusBar_{overlaySurfaces_, defaults_};
  QtTextMeasure textMeasure_;
  QtUi ui_;
  QtNotifications notifications_;
  PosixLocks locks_;
  DesktopRequests requests_;
};

}  // namespace zumi
