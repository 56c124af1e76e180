// The virtual-time scheduler of the tests.
#include "FakeScheduler.h"

#include <limits>

namespace zumi::fake {

// Keeps repeating and one-shot tasks in one map ordered by id, with due times in clock
// milliseconds, and runs them only inside advance. Each round there picks the earliest task, sets
// the clock to its due time, reschedules or erases it, then runs its work. Tolerance is stored for
// inspection and does not shift a firing.
TaskId FakeScheduler::repeat(double intervalSec, double toleranceSec, std::function<void()> work) {
  TaskId id = next_++;
  tasks_[id] =
      Task{clock_.nowMs() + intervalSec * 1000.0, intervalSec, toleranceSec, std::move(work)};
  return id;
}

TaskId FakeScheduler::after(double delaySec, std::function<void()> work) {
  TaskId id = next_++;
  tasks_[id] = Task{clock_.nowMs() + delaySec * 1000.0, std::nullopt, 0, std::move(work)};
  return id;
}

void FakeScheduler::cancel(TaskId task) {
  tasks_.erase(task);
}

void FakeScheduler::advance(double seconds) {
  const double end = clock_.nowMs() + seconds * 1000.0;
  for (;;) {
    // The earliest due task; ties go to the one scheduled first (the smaller id).
    TaskId chosen = 0;
    double due = std::numeric_limits<double>::infinity();
    for (const auto& [id, task] : tasks_) {
      if (task.dueMs < due) {
        due = task.dueMs;
        chosen = id;
      }
    }
    // Ids start at 1, so 0 means nothing is pending. From time 0, advance(5) runs a 2 second
    // repeat at 2000 and 4000 ms and stops at 6000.
    if (chosen == 0 || due > end) break;
    if (due > clock_.nowMs()) clock_.set(due);
    Task& task = tasks_[chosen];
    // A copy, because the entry may be erased before or during the call.
    std::function<void()> work = task.work;
    if (task.intervalSec) {
      // Counted from the previous due time, so a repeat does not drift.
      task.dueMs += *task.intervalSec * 1000.0;
    } else {
      tasks_.erase(chosen);
    }
    work();
  }
  if (end > clock_.nowMs()) clock_.set(end);
}

std::optional<double> FakeScheduler::intervalOf(TaskId task) const {
  auto it = tasks_.find(task);
  if (it == tasks_.end()) return std::nullopt;
  return it->second.intervalSec;
}

std::optional<TaskId> FakeScheduler::repeatingEvery(double intervalSec) const {
  for (const auto& [id, task] : tasks_) {
    if (task.intervalSec == intervalSec) return id;
  }
  return std::nullopt;
}

std::optional<double> FakeScheduler::toleranceOf(TaskId task) const {
  auto it = tasks_.find(task);
  if (it == tasks_.end()) return std::nullopt;
  return it->second.toleranceSec;
}

std::optional<double> FakeScheduler::dueAt(TaskId task) const {
  auto it = tasks_.find(task);
  if (it == tasks_.end()) return std::nullopt;
  return it->second.dueMs;
}

}  // namespace zumi::fake
