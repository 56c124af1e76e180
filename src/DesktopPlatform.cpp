// The real services of the Linux desktop, assembled into the controller's platform bundle.
#include "DesktopPlatform.h"

#include "platform/x11/ProcRunningApplications.h"

namespace zumi {

DesktopPlatform::DesktopPlatform(PosixFiles& files)
    : files_(files), workspace_([this] { return runningApplications(bundles_, accessibility_); }) {}

Platform DesktopPlatform::bundle() {
  return Platform{clock_,     scheduler_,   files_, processes_, application_,   workspace_,
                  statusBar_, textMeasure_, ui_,    defaults_,  accessibility_, bundles_};
}

}  // namespace zumi
