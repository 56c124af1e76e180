// The project's GNOME Shell extension as the desktop's assembly uses it.
#include "desktop/GnomeSession.h"

#include <cstdlib>

#include "backends/gnome/GnomeDesktop.h"
#include "backends/gnome/GnomeExtensionOffer.h"
#include "backends/gnome/GnomeShellLayer.h"
#include "backends/gnome/GnomeStripSurface.h"

namespace zumi {

struct GnomeSession::Parts {
  static bool waylandSession() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    return display != nullptr && display[0] != '\0';
  }
  std::function<void(const std::string&)> explain;
  GnomeShellLayer layer;
  GnomeStripSurfaces surfaces;
  std::function<void()> changed;
};

GnomeSession::GnomeSession(std::function<void(const std::string&)> explain)
    : parts_(std::make_unique<Parts>()) {
  parts_->explain = std::move(explain);
  parts_->layer.setPresenceHandler([parts = parts_.get()] {
    // The extension is heard only once the connection is up: the strips use the same one.
    if (const std::optional<QDBusConnection> bus = parts->layer.connection()) {
      parts->surfaces.setConnection(*bus);
    }
    if (parts->changed) parts->changed();
  });
}

GnomeSession::~GnomeSession() = default;

WindowLayer& GnomeSession::layer() {
  return parts_->layer;
}

bool GnomeSession::answers() const {
  return parts_->layer.present();
}

bool GnomeSession::serves() const {
  return extensionLayerServes(parts_->layer.present(), std::getenv("XDG_CURRENT_DESKTOP"),
                              std::getenv("WAYLAND_DISPLAY"));
}

void GnomeSession::setChangeHandler(std::function<void()> changed) {
  parts_->changed = std::move(changed);
}

void GnomeSession::offer() {
  // On the layer's connection, so that asking never waits for the bus to be connected; before
  // it is up the shell's answer counts as unknown.
  GnomeExtensionOffer offer(parts_->explain, Parts::waylandSession(),
                            parts_->layer.connection().value_or(QDBusConnection(QString())));
  offer.offer();
}

StripSurfaces& GnomeSession::topBar() {
  return parts_->surfaces;
}

}  // namespace zumi
