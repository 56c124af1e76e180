// The real services of the Linux desktop, assembled into the controller's platform bundle.
#pragma once

#include <memory>

#include "backends/kwin/KWinWindowLayer.h"
#include "backends/linux/ProcRunningApplications.h"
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
#include "backends/wayland/WaylandDesktop.h"
#include "backends/x11/EwmhDesktop.h"
#include "desktop/DescriptorWatch.h"
#include "desktop/DesktopRequests.h"
#include "desktop/GnomeSession.h"
#include "platform/Platform.h"
#include "strip/SurfaceStatusBar.h"
#include "strip/SwitchingStripSurfaces.h"
#include "windows/LayerAccessibility.h"
#include "windows/SwitchingWindowLayer.h"

namespace zumi {

class DesktopPlatform {
 public:
  explicit DesktopPlatform(PosixFiles& files);

  // The services, handed to the controller.
  Platform services();
  QtApplication& application() { return application_; }

 private:
  // The window layer and the strip's place for this desktop, chosen at start-up and again
  // whenever the shell extension or KWin comes or goes.
  void choose();
  // Shows a text in the program's alert, in front.
  void explain(const std::string& text);

  PosixClock clock_;
  QtScheduler scheduler_;
  PosixFiles& files_;
  QtProcesses processes_;
  QtApplication application_;
  PosixBundles bundles_;
  // The window layers; the EWMH one also brings the program's own windows forward.
  EwmhDesktop ewmh_;
  WaylandDesktop wayland_;
  // The layers on the session bus connect to it in the background, so that a bus that does not
  // answer holds up no start and no tick. KWin only in a Wayland session.
  std::unique_ptr<KWinWindowLayer> kwin_;
  DescriptorWatch ewmhWatch_{[this] { ewmh_.readEvents(); }};
  DescriptorWatch waylandWatch_{[this] { wayland_.readEvents(); }};
  bool onWayland_ = false;  // the compositor's toplevels are the layer
  // The project's GNOME Shell extension: its layer, and the strip in the top bar.
  GnomeSession gnome_{[this](const std::string& text) { explain(text); }};
  bool onGnome_ = false;
  SwitchingWindowLayer layer_{ewmh_};
  LayerAccessibility accessibility_;
  ProcApplicationList applications_{bundles_};
  QtWorkspace workspace_;
  QtDefaults defaults_;
  QtStripSurfaces dockSurfaces_;
  QtStripSurfaces overlaySurfaces_{true};  // the strip beside a wlroots compositor's windows
  SwitchingStripSurfaces surfaces_{dockSurfaces_};
  SurfaceStatusBar statusBar_{surfaces_, defaults_};
  QtTextMeasure textMeasure_;
  QtUi ui_;
  QtNotifications notifications_;
  PosixLocks locks_;
  DesktopRequests requests_;
};

}  // namespace zumi
