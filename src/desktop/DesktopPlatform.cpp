// The real services of the Linux desktop, assembled into the controller's platform bundle.
#include "desktop/DesktopPlatform.h"

namespace zumi {

DesktopPlatform::DesktopPlatform(PosixFiles& files)
    : files_(files), workspace_([this] { return applications_.list(); }) {}

Platform DesktopPlatform::services() {
  return Platform{.clock = clock_,
                  .scheduler = scheduler_,
                  .manager = files_,
                  .processes = processes_,
                  .application = application_,
                  .workspace = workspace_,
                  .statusBar = statusBar_,
                  .textMeasure = textMeasure_,
                  .ui = ui_,
                  .defaults = defaults_,
                  .accessibility = accessibility_,
                  .bundles = bundles_,
                  .locks = locks_};
}

}  // namespace zumi
