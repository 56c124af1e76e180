// The real services of the Linux desktop, assembled into the controller's platform bundle.
#include "DesktopPlatform.h"

#include <cstdint>
#include <string>

namespace zumi {

DesktopPlatform::DesktopPlatform(PosixFiles& files)
    : files_(files), workspace_([this] { return applications_.list(); }) {
  // The program's alerts come up in front and take the focus: the window manager is asked as a
  // pager would ask, which it grants even when another application had the user's input last.
  application_.setWindowActivator([this](std::uint64_t window) {
    accessibility_.desktop().activate(static_cast<std::uint32_t>(window),
                                      deadlineAfter(X11Accessibility::kDefaultTimeoutSec));
  });
  // Turning window detection on explains what it needs, in the program's alert.
  accessibility_.setTrustExplainer([this](const std::string& text) {
    application_.activate();
    ui_.alert(text);
  });
}

Platform DesktopPlatform::bundle() {
  return Platform{clock_,         scheduler_, files_,        processes_, application_,
                  workspace_,     statusBar_, textMeasure_,  ui_,        defaults_,
                  accessibility_, bundles_,   notifications_};
}

}  // namespace zumi
