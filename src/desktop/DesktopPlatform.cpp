// The real services of the Linux desktop, assembled into the controller's platform bundle.
#include "desktop/DesktopPlatform.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "backends/wayland/ProcessApplicationName.h"
#include "backends/wayland/WaylandApplications.h"
#include "backends/wayland/WindowLayerChoice.h"

namespace zumi {

namespace {

// Events the compositor sends between two queries are read this often, so that they never pile
// up in the connection.
constexpr int kWaylandDrainMs = 1000;

}  // namespace

DesktopPlatform::DesktopPlatform(PosixFiles& files)
    : files_(files),
      waylandAccessibility_([this](int pid) { return applicationNameOfProcess(pid, bundles_); }),
      workspace_([this](bool afresh) {
        auto listed = afresh ? applications_.listAfresh() : applications_.list();
        if (onWayland_) return onWayland(std::move(listed), waylandAccessibility_);
        return listed;
      }) {
  onWayland_ = chooseWindowLayer(std::getenv("WAYLAND_DISPLAY"), [this] {
                 return waylandAccessibility_.isTrusted();
               }) == WindowLayer::wayland;
  if (onWayland_) {
    QObject::connect(&waylandDrain_, &QTimer::timeout,
                     [this] { waylandAccessibility_.desktop().dispatchAvailable(); });
    waylandDrain_.start(kWaylandDrainMs);
  }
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

Platform DesktopPlatform::services() {
  Accessibility& accessibility =
      onWayland_ ? static_cast<Accessibility&>(waylandAccessibility_) : accessibility_;
  StatusBar& statusBar = onWayland_ ? static_cast<StatusBar&>(overlayStatusBar_) : statusBar_;
  return Platform{.clock = clock_,
                  .scheduler = scheduler_,
                  .manager = files_,
                  .processes = processes_,
                  .application = application_,
                  .workspace = workspace_,
                  .statusBar = statusBar,
                  .textMeasure = textMeasure_,
                  .ui = ui_,
                  .defaults = defaults_,
                  .accessibility = accessibility,
                  .bundles = bundles_,
                  .notifications = notifications_,
                  .locks = locks_,
                  .requests = requests_};
}

}  // namespace zumi
