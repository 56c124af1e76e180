// The real services of the Linux desktop, assembled into the controller's platform bundle.
#include "desktop/DesktopPlatform.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "backends/kwin/KWinWindowLayer.h"
#include "backends/linux/ProcessApplicationName.h"
#include "strip/StripPlace.h"
#include "windows/LayerApplication.h"
#include "windows/WindowLayerChoice.h"

namespace zumi {

DesktopPlatform::DesktopPlatform(PosixFiles& files)
    : files_(files),
      accessibility_(layer_, [this](int pid) { return applicationNameOfProcess(pid, bundles_); }),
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
    if (onGnome_) return gnome_.offer();
    explain(text);
  });
  // Only a Wayland session can be KWin's; elsewhere nothing is asked of the bus for it.
  if (namesCompositor(std::getenv("WAYLAND_DISPLAY"))) {
    kwin_ = std::make_unique<KWinWindowLayer>();
    kwin_->setServingHandler([this] { choose(); });
    if (!kwin_->start()) kwin_.reset();
  }
  gnome_.setChangeHandler([this] { choose(); });
  choose();
}

void DesktopPlatform::explain(const std::string& text) {
  application_.activate();
  ui_.alert(text);
}

void DesktopPlatform::choose() {
  // In the order they are preferred; the last one serves when no other does. The layers of
  // particular desktops go before the generic ones; KWin offers no foreign-toplevel manager, so
  // it is asked after that protocol. The layers on the session bus serve once it has answered.
  const std::vector<LayerCandidate> candidates = {
      {"GNOME Shell extension", &gnome_.layer(), [this] { return gnome_.serves(); }},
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
  WindowLayer& chosen = *candidates.at(chooseWindowLayer(candidates)).layer;
  onWayland_ = &chosen == &wayland_;
  onGnome_ = &chosen == &gnome_.layer();
  if (&chosen != &layer_.current()) accessibility_.layerReplaced();
  layer_.use(chosen);
  switch (chooseStripPlace(gnome_.answers(), onWayland_)) {
    case StripPlace::topBar:
      surfaces_.use(gnome_.topBar());
      break;
    case StripPlace::overlay:
      surfaces_.use(overlaySurfaces_);
      break;
    case StripPlace::dock:
      surfaces_.use(dockSurfaces_);
      break;
  }
}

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
                  .notifications = notifications_,
                  .locks = locks_,
                  .requests = requests_};
}

}  // namespace zumi
