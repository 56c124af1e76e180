// The desktop around the program on Linux: wake and session return from logind, screen changes
// from Qt, the animation setting from GNOME, and running applications from a provider.
#include "backends/qt/QtWorkspace.h"

#include <QGuiApplication>
#include <QScreen>

namespace zumi {

QtWorkspace::QtWorkspace(ApplicationsProvider applications)
    : applications_(std::move(applications)) {}

QtWorkspace::~QtWorkspace() {
  stopObserving();
}

// Ends the earlier observation first, so that a second call does not leave two sets of connections
// reporting the same change.
void QtWorkspace::observe(WorkspaceObservers observers) {
  stopObserving();
  observers_ = std::move(observers);
  // The callbacks go through the current observers, so stopObserving silences them at once.
  logind_ = std::make_unique<QtLogindWatcher>(
      [this] {
        if (observers_.didWake) observers_.didWake();
      },
      [this] {
        if (observers_.sessionDidBecomeActive) observers_.sessionDidBecomeActive();
      });
  // Must exist before any screen is watched: watchScreen does nothing without it, and deleting it
  // cuts every connection made with it as context.
  screenWatch_ = std::make_unique<QObject>();
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  // Without a GUI application there are no screens to follow; logind and the motion setting are
  // followed all the same.
  if (app != nullptr) {
    const auto changed = [this] {
      if (observers_.screensDidChange) observers_.screensDidChange();
    };
    QObject::connect(app, &QGuiApplication::screenAdded, screenWatch_.get(),
                     [this, changed](QScreen* screen) {
                       // A screen plugged in later needs its own geometry connection, since the
                       // loop below reaches only the screens present now.
                       watchScreen(screen);
                       changed();
                     });
    // A removed screen needs no disconnecting, as its geometry connection ends with the screen
    // object.
    QObject::connect(app, &QGuiApplication::screenRemoved, screenWatch_.get(), changed);
    QObject::connect(app, &QGuiApplication::primaryScreenChanged, screenWatch_.get(), changed);
    for (QScreen* screen : QGuiApplication::screens()) watchScreen(screen);
  }
  motion_.follow();
}

// Also run by the destructor and at the start of observe, so it has to work when nothing is being
// observed. The sources of callbacks go before the observers they call. The provider is kept, so
// the running applications can still be asked for afterwards.
void QtWorkspace::stopObserving() {
  screenWatch_.reset();
  logind_.reset();
  motion_.stop();
  observers_ = {};
}

std::vector<std::shared_ptr<RunningApplication>> QtWorkspace::runningApplications() {
  return applications_ ? applications_(false) : std::vector<std::shared_ptr<RunningApplication>>{};
}

std::vector<std::shared_ptr<RunningApplication>> QtWorkspace::runningApplicationsAfresh() {
  return applications_ ? applications_(true) : std::vector<std::shared_ptr<RunningApplication>>{};
}

void QtWorkspace::watchScreen(QScreen* screen) {
  if (screen == nullptr || !screenWatch_) return;
  QObject::connect(screen, &QScreen::geometryChanged, screenWatch_.get(), [this] {
    if (observers_.screensDidChange) observers_.screensDidChange();
  });
}

}  // namespace zumi
