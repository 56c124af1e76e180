// A virtual-time scheduler: timers and delayed work fire in time order as the test advances.
#pragma once

#include <functional>
#include <map>
#include <optional>

#include "FakeClock.h"
#include "platform/Scheduler.h"

namespace zumi::fake {

class FakeScheduler final : public Scheduler {
 public:
  explicit FakeScheduler(FakeClock& clock) : clock_(clock) {}

  TaskId repeat(double intervalSec, double toleranceSec, std::function<void()> work) override;
  TaskId after(double delaySec, std::function<void()> work) override;
  void cancel(TaskId task) override;

  // Moves the clock forward by `seconds`, running every task that falls due, in time order
  // (equal times in the order they were scheduled).
  void advance(double seconds);
  // Runs the work that is due now (delay 0) without moving the clock.
  void runDue() { advance(0); }

  bool isScheduled(TaskId task) const { return tasks_.contains(task); }
  std::size_t pending() const { return tasks_.size(); }
  std::optional<double> intervalOf(TaskId task) const;
  std::optional<double> toleranceOf(TaskId task) const;
  // The first pending task that repeats every `intervalSec`.
  std::optional<TaskId> repeatingEvery(double intervalSec) const;
  // When the task fires next, in ms since the epoch.
  std::optional<double> dueAt(TaskId task) const;

 private:
  struct Task {
    double dueMs;
    std::optional<double> intervalSec;
    double toleranceSec;
    std::function<void()> work;
  };
  FakeClock& clock_;
  std::map<TaskId, Task> tasks_;
  TaskId next_ = 1;
};

}  // namespace zumi::fake
