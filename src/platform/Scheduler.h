// Work on the main loop: repeating timers and one-shot work, at once or after a delay.
#pragma once

#include <cstdint>
#include <functional>

namespace zumi {

using TaskId = std::uint64_t;

// Timers keep firing while menus, alerts and dialogs run their nested loops.
class Scheduler {
 public:
  virtual ~Scheduler() = default;
  virtual TaskId repeat(double intervalSec, double toleranceSec, std::function<void()> work) = 0;
  // Runs `work` once on the main loop, `delaySec` from now (0: as soon as the loop gets to it).
  virtual TaskId after(double delaySec, std::function<void()> work) = 0;
  // Cancelling an unknown or finished task does nothing.
  virtual void cancel(TaskId task) = 0;
};

}  // namespace zumi
