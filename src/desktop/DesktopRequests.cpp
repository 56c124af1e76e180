// Where requests to the running instance come from on this desktop: the program's bus interface
// and the global shortcut (the desktop portal's, else an X11 key grab).
#include "desktop/DesktopRequests.h"

#include <QString>

namespace zumi {

namespace {

// What the desktop shows beside the shortcut in its settings.
const char* const kShortcutDescription = "Перейти к ждущему агенту";

}  // namespace

DesktopRequests::DesktopRequests() = default;
DesktopRequests::~DesktopRequests() = default;

void DesktopRequests::listen(RequestHandlers handlers) {
  handlers_ = std::move(handlers);
  bus_ = std::make_unique<QtProgramBus>([this] { nextWaiting(); },
                                        [this](const std::string& folder) {
                                          if (handlers_.open) handlers_.open(folder);
                                        });
  portal_ = std::make_unique<QtPortalShortcut>(
      QString::fromUtf8(kShortcutDescription), [this] { nextWaiting(); }, [this] { grabOnX11(); });
  portal_->start();
}

void DesktopRequests::nextWaiting() {
  if (handlers_.nextWaiting) handlers_.nextWaiting();
}

void DesktopRequests::grabOnX11() {
  grab_ = std::make_unique<X11KeyGrab>([this] { nextWaiting(); });
  if (!grab_->grab()) {
    grab_.reset();
    return;
  }
  grabNotifier_ = std::make_unique<QSocketNotifier>(grab_->fd(), QSocketNotifier::Read);
  QObject::connect(grabNotifier_.get(), &QSocketNotifier::activated, [this] {
    if (grab_) grab_->dispatch();
    // A connection that broke is closed: its descriptor is no longer the program's to watch.
    if (grab_ && grab_->fd() < 0) grabNotifier_->setEnabled(false);
  });
}

std::string DesktopRequests::jumpShortcut() {
  if (portal_ && !portal_->trigger().empty()) return portal_->trigger();
  if (grab_) return X11KeyGrab::kDescription;
  return {};
}

}  // namespace zumi
