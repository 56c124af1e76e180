// The desktop around the program on Linux: wake and session return from logind, screen changes
// from Qt, the animation setting from GNOME, and running applications from a provider.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "backends/qt/QtLogindWatcher.h"
#include "backends/qt/QtMotionSetting.h"
#include "platform/Workspace.h"

class QScreen;

namespace zumi {

// The running applications; with `afresh`, looked at anew, as runningApplicationsAfresh.
using ApplicationsProvider =
    std::function<std::vector<std::shared_ptr<RunningApplication>>(bool afresh)>;

class QtWorkspace final : public Workspace {
 public:
  explicit QtWorkspace(ApplicationsProvider applications = {});
  ~QtWorkspace() override;
  QtWorkspace(const QtWorkspace&) = delete;
  QtWorkspace& operator=(const QtWorkspace&) = delete;

  // Replaces all earlier observers.
  void observe(WorkspaceObservers observers) override;
  void stopObserving() override;
  bool reduceMotion() override { return motion_.reduceMotion(); }
  // The provider's list; empty without one.
  std::vector<std::shared_ptr<RunningApplication>> runningApplications() override;
  std::vector<std::shared_ptr<RunningApplication>> runningApplicationsAfresh() override;

 private:
  void watchScreen(QScreen* screen);

  ApplicationsProvider applications_;
  WorkspaceObservers observers_;
  std::unique_ptr<QObject> screenWatch_;  // context of the screen connections
  std::unique_ptr<QtLogindWatcher> logind_;
  QtMotionSetting motion_;
};

}  // namespace zumi
