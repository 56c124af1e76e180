// The project's GNOME Shell extension as the desktop's assembly uses it.
#include "desktop/GnomeSession.h"

#include "backends/gnome/GnomeShellLayer.h"
#include "backends/gnome/GnomeStripSurface.h"
#include "strip/SurfaceStatusBar.h"

namespace zumi {

struct GnomeSession::Parts {
  explicit Parts(Defaults& settings) : defaults(settings) {}
  Defaults& defaults;
  GnomeShellLayer layer;
  bool answeredAtStart = false;
  GnomeStripSurfaces surfaces;
  std::unique_ptr<SurfaceStatusBar> topBar;  // while the extension answered at start-up
};

GnomeSession::GnomeSession(Defaults& defaults) : parts_(std::make_unique<Parts>(defaults)) {
  parts_->answeredAtStart = parts_->layer.present();
}

GnomeSession::~GnomeSession() = default;

WindowLayer& GnomeSession::layer() {
  return parts_->layer;
}

bool GnomeSession::extensionAnswers() const {
  return parts_->layer.present();
}

StatusBar* GnomeSession::topBar() {
  // Made when first asked for, so that the settings it reads exist by then.
  if (parts_->answeredAtStart && !parts_->topBar) {
    parts_->topBar = std::make_unique<SurfaceStatusBar>(parts_->surfaces, parts_->defaults);
  }
  return parts_->topBar.get();
}

}  // namespace zumi
