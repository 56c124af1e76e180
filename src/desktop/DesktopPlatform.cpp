// The real services of the Linux desktop, assembled into the controller's platform bundle.
#include "desktop/DesktopPlatform.h"

namespace zumi {

DesktopPlatform::DesktopPlatform(PosixFiles& files)
    : files_(files), workspace_([this] { return applications_.list(); }) {}

Platform DesktopPlatform::bundle() {
  return Platform{clock_,     scheduler_,   files_, processes_, application_,   workspace_,
                  statusBar_, textMeasure_, ui_,    defaults_,  accessibility_, bundles_};
}

}  // namespace zumi
