// The real services of the Linux desktop, assembled into the controller's platform bundle.
#include "desktop/DesktopPlatform.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "backends/kwin/KWinWindowLayer.h"
#include "backends/linux/ProcessApplicationName.h"
#include "backends/qt/SessionBusProbe.h"
#include "windows/LayerApplication.h"
#include "windows/WindowLayerChoice.h"

namespace zumi {

DesktopPlatform::DesktopPlatform(PosixFiles& files)
    : files_(files),
      accessibility_(chooseLayer(),
                     [this](int pid) { return applicationNameOfProcess(pid, bundles_); }),
      workspace_([this](bool afresh) {
        return withWindows(afresh ? applications_.listAfresh() : applications_.list(),
                           accessibility_);
      }) {
  // Each layer's connection wakes the event loop when its events arrive; the connection may be
  // opened again later, under another descriptor.
  ewmh_.setDescriptorHandler([this](int fd) { ewmhWatch_.watch(fd); });
  wayland_.setDescriptorHandler([this](int fd) { waylandWatch_.watch(fd); });
  ewmhWatch_.watch(ewmh_.fd());
  waylandWatch_.watch(wayland_.fd());
  // The program's alerts come up in front and take the focus: the window manager is asked as a
  // pager would ask, which it grants even when another application had the user's input last.
  application_.setWindowActivator([this](std::uint64_t window) {
    ewmh_.activate(window, LayerAccessibility::kDefaultTimeoutSec);
  });
  // Turning window detection on explains what it needs, in the program's alert.
  // On the GNOME layer that means the extension, which is offered instead.
  accessibility_.setTrustExplainer([this](const std::string& text) {
    if (onGnome_) return gnome_->offer();
    explain(text);
  });
}

bool DesktopPlatform::sessionBusUsable() {
  constexpr int kBusAnswerMs = 500;
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return address == nullptr || address[0] == '\0' || sessionBusAnswers(kBusAnswerMs);
}

void DesktopPlatform::explain(const std::string& text) {
  application_.activate();
  ui_.alert(text);
}

WindowLayer& DesktopPlatform::chooseLayer() {
  // In the order they are preferred; the last one serves when no other does. The layers of
  // particular desktops go before the generic ones; KWin offers no foreign-toplevel manager, so
  // it is asked after that protocol, and a wlroots compositor never waits for the session bus.
  // Only a Wayland session can be KWin's; elsewhere the session bus is not touched here.
  if (busAnswers_ && namesCompositor(std::getenv("WAYLAND_DISPLAY"))) {
    kwin_ = std::make_unique<KWinWindowLayer>();
  }
  const std::vector<LayerCandidate> candidates = {
      {"GNOME Shell extension", gnome_ ? &gnome_->layer() : nullptr,
       [this] { return gnome_ && gnome_->serves(); }},
      {"wlr foreign-toplevel", &wayland_,
       [this] {
         return namesCompositor(std::getenv("WAYLAND_DISPLAY")) &&
                wayland_.availability().status == LayerStatus::ok;
       }},
      // KWin (KDE Plasma on Wayland) runs the program's script: it sees native and XWayland
      // windows alike. When KWin refuses the script, EWMH still sees the XWayland ones.
      {"KWin", kwin_.get(), [this] { return kwin_ && kwin_->serves(); }},
      {"EWMH", &ewmh_, {}},
  };
  WindowLayer* chosen = candidates.at(chooseWindowLayer(candidates)).layer;
  if (chosen != kwin_.get()) kwin_.reset();  // the script is unloaded, the service withdrawn
  onWayland_ = chosen == &wayland_;
  onGnome_ = gnome_ && chosen == &gnome_->layer();
  return *chosen;
}

Platform DesktopPlatform::services() {
  StatusBar* topBar = gnome_ ? gnome_->topBar() : nullptr;
  StatusBar& statusBar = topBar != nullptr ? *topBar
                         : onWayland_      ? static_cast<StatusBar&>(overlayStatusBar_)
                                           : statusBar_;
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
                  .accessibility = accessibility_,
                  .bundles = bundles_,
                  .notifications = notifications_,
                  .locks = locks_,
                  .requests = requests_};
}

}  // namespace zumi
