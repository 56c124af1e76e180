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
#include "windows/LayerAccessibility.h"

namespace zumi {

class DesktopPlatform {
 public:
  explicit DesktopPlatform(PosixFiles& files);

  // The services, handed to the controller.
  Platform services();
  QtApplication& application() { return application_; }

 private:
  // The window layer for this desktop, chosen once at start-up.
  WindowLayer& chooseLayer();
  // Whether the session bus can be used: it answered within half a second, or no address names
  // it and the connection falls back to the default one.
  static bool sessionBusUsable();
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
  // The layers that live on the session bus are made only when it answered at start-up, so
  // that a bus that does not answer holds up no start.
  bool busAnswers_ = sessionBusUsable();
  std::unique_ptr<KWinWindowLayer> kwin_;  // in a Wayland session, until another layer is chosen
  DescriptorWatch ewmhWatch_{[this] { ewmh_.readEvents(); }};
  DescriptorWatch waylandWatch_{[this] { wayland_.readEvents(); }};
  bool onWayland_ = false;  // the compositor's toplevels are the layer
  // The project's GNOME Shell extension, and its layer when it serves.
  std::unique_ptr<GnomeSession> gnome_ =
      busAnswers_ ? std::make_unique<GnomeSession>(
                        defaults_, [this](const std::string& text) { explain(text); })
                  : nullptr;
  bool onGnome_ = false;
  LayerAccessibility accessibility_;
  ProcApplicationList applications_{bundles_};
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
