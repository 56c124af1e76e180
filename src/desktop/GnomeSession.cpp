// The project's GNOME Shell extension as the desktop's assembly uses it.
#include "desktop/GnomeSession.h"

#include <cstdlib>

#include "backends/gnome/GnomeDesktop.h"
#include "backends/gnome/GnomeExtensionOffer.h"
#include "backends/gnome/GnomeShellLayer.h"
#include "backends/gnome/GnomeStripSurface.h"
#include "strip/SurfaceStatusBar.h"

namespace zumi {

struct GnomeSession::Parts {
  Parts(Defaults& settings, std::function<void(const std::string&)> explain)
      : defaults(settings), offer(std::move(explain), waylandSession()) {}
  static bool waylandSession() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    return display != nullptr && display[0] != '\0';
  }
  Defaults& defaults;
  GnomeShellLayer layer;
  GnomeExtensionOffer offer;
  bool answeredAtStart = false;
  GnomeStripSurfaces surfaces;
  std::unique_ptr<SurfaceStatusBar> topBar;  // while the extension answered at start-up
};

GnomeSession::GnomeSession(Defaults& defaults, std::function<void(const std::string&)> explain)
    : parts_(std::make_unique<Parts>(defaults, std::move(explain))) {
  parts_->answeredAtStart = parts_->layer.present();
}

GnomeSession::~GnomeSession() = default;

WindowLayer& GnomeSession::layer() {
  return parts_->layer;
}

bool GnomeSession::serves() const {
  return extensionLayerServes(parts_->layer.present(), std::getenv("XDG_CURRENT_DESKTOP"),
                              std::getenv("WAYLAND_DISPLAY"));
}

void GnomeSession::offer() {
  parts_->offer.offer();
}

StatusBar* GnomeSession::topBar() {
  // Made when first asked for, so that the settings it reads exist by then.
  if (parts_->answeredAtStart && !parts_->topBar) {
    parts_->topBar = std::make_unique<SurfaceStatusBar>(parts_->surfaces, parts_->defaults);
  }
  return parts_->topBar.get();
}

}  // namespace zumi
