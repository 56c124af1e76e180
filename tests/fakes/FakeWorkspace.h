// A desktop whose notifications the test posts and whose running applications it sets.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/Workspace.h"

namespace zumi::fake {

class FakeWorkspace final : public Workspace {
 public:
  void observe(WorkspaceObservers observers) override {
    observers_ = std::move(observers);
    observing = true;
  }
  void stopObserving() override {
    observers_ = {};
    observing = false;
  }
  bool reduceMotion() override {
    ++reduceMotionReads;
    return reduceMotionSetting;
  }
  std::vector<std::shared_ptr<RunningApplication>> runningApplications() override {
    return applications;
  }
  // The system's own list; `applications` when the test sets none, else what a walk of every
  // process finds although the remembered list has not caught up yet.
  std::vector<std::shared_ptr<RunningApplication>> runningApplicationsAfresh() override {
    ++afreshListings;
    return applicationsAfresh ? *applicationsAfresh : applications;
  }

  void postWake() { post(observers_.didWake); }
  void postSessionActive() { post(observers_.sessionDidBecomeActive); }
  void postScreensChanged() { post(observers_.screensDidChange); }

  bool observing = false;
  bool reduceMotionSetting = false;
  int reduceMotionReads = 0;
  std::vector<std::shared_ptr<RunningApplication>> applications;
  std::optional<std::vector<std::shared_ptr<RunningApplication>>> applicationsAfresh;
  int afreshListings = 0;

 private:
  static void post(const std::function<void()>& observer) {
    if (observer) observer();
  }
  WorkspaceObservers observers_;
};

}  // namespace zumi::fake
