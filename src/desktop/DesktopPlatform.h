// The real services of the Linux desktop, assembled into the controller's platform bundle.
#pragma once

#include "platform/Platform.h"
#include "platform/posix/PosixBundles.h"
#include "platform/posix/PosixClock.h"
#include "platform/posix/PosixFiles.h"
#include "platform/posix/PosixLocks.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtDefaults.h"
#include "platform/qt/QtNotifications.h"
#include "platform/qt/QtOverlayStatusBar.h"
#include "platform/qt/QtProcesses.h"
#include "platform/qt/QtScheduler.h"
#include "platform/qt/QtStatusBar.h"
#include "platform/qt/QtTextMeasure.h"
#include "platform/qt/QtUi.h"
#include "platform/qt/QtWorkspace.h"
#include "platform/wayland/WaylandAccessibility.h"
#include "platform/x11/ProcRunningApplications.h"
#include "platform/x11/X11Accessibility.h"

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
  QtStatusBar statusBar_{defaults_};
  QtOverlayStatusBar overlayStatusBar_{statusBar_};  // the strip on the Wayland layer
  QtTextMeasure textMeasure_;
  QtUi ui_;
  QtNotifications notifications_;
  PosixLocks locks_;
};

}  // namespace zumi
