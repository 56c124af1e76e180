// The desktop around the program: running applications, system notifications, motion setting.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zumi {

class RunningApplication {
 public:
  virtual ~RunningApplication() = default;
  virtual bool isTerminated() = 0;
  virtual std::optional<std::string> bundlePath() = 0;
  virtual int pid() = 0;
  virtual bool unhide() = 0;
  virtual bool activate() = 0;  // ignoring other applications
  virtual bool isActive() = 0;
  virtual bool isHidden() = 0;
};

struct WorkspaceObservers {
  std::function<void()> didWake;
  std::function<void()> sessionDidBecomeActive;
  std::function<void()> screensDidChange;
};

class Workspace {
 public:
  virtual ~Workspace() = default;
  virtual void observe(WorkspaceObservers observers) = 0;
  virtual void stopObserving() = 0;
  virtual bool reduceMotion() = 0;
  // In the order the system lists them. What the system said at earlier calls may be remembered.
  virtual std::vector<std::shared_ptr<RunningApplication>> runningApplications() = 0;
  // As runningApplications, with every process looked at afresh and nothing remembered trusted:
  // slower, for an answer the user is waiting on.
  virtual std::vector<std::shared_ptr<RunningApplication>> runningApplicationsAfresh() = 0;
};

}  // namespace zumi
