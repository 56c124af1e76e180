// The project's GNOME Shell extension as the desktop's assembly uses it.
#include "desktop/GnomeSession.h"

#include <cstdlib>

#include "backends/gnome/ExtensionFirstAccessibility.h"
#include "backends/gnome/GnomeAccessibility.h"
#include "backends/gnome/GnomeApplications.h"
#include "backends/gnome/GnomeExtensionOffer.h"
#include "backends/gnome/GnomeShellLayer.h"
#include "backends/gnome/GnomeStripSurface.h"
#include "strip/SurfaceStatusBar.h"

namespace zumi {

namespace {

bool waylandSession() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  return display != nullptr && display[0] != '\0';
}

}  // namespace

struct GnomeSession::Parts {
  Parts(Accessibility& fallback, std::function<void(const std::string&)> explain)
      : offer(std::move(explain), waylandSession()),
        detection(accessibility, fallback,
                  {.gnome = isGnomeDesktop(std::getenv("XDG_CURRENT_DESKTOP")),
                   .wayland = waylandSession()},
                  [this] { offer.offer(); }) {}

  GnomeShellLayer layer;
  GnomeAccessibility accessibility{layer};
  GnomeExtensionOffer offer;
  ExtensionFirstAccessibility detection;
  GnomeStripSurfaces surfaces;
  std::unique_ptr<SurfaceStatusBar> topBar;  // while the extension answered at start-up
};

GnomeSession::GnomeSession(Accessibility& fallback, std::function<void(const std::string&)> explain,
                           Defaults& defaults)
    : parts_(std::make_unique<Parts>(fallback, std::move(explain))) {
  if (parts_->layer.present()) {
    parts_->topBar = std::make_unique<SurfaceStatusBar>(parts_->surfaces, defaults);
  }
}

GnomeSession::~GnomeSession() = default;

Accessibility& GnomeSession::accessibility() {
  return parts_->detection;
}

bool GnomeSession::extensionAnswers() const {
  return parts_->layer.present();
}

StatusBar* GnomeSession::topBar() {
  return parts_->topBar.get();
}

std::vector<std::shared_ptr<RunningApplication>> GnomeSession::applications(
    std::vector<std::shared_ptr<RunningApplication>> processes) {
  if (!parts_->layer.present()) return processes;
  return onGnome(std::move(processes), parts_->accessibility);
}

}  // namespace zumi
