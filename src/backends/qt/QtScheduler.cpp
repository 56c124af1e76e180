// Timers and deferred work on Qt's main loop.
#include "backends/qt/QtScheduler.h"

#include <cmath>

namespace zumi {

namespace {

int toMsec(double seconds) {
  return static_cast<int>(std::lround(std::max(0.0, seconds) * 1000.0));
}

}  // namespace

TaskId QtScheduler::repeat(double intervalSec, double toleranceSec, std::function<void()> work) {
  TaskId id = next_++;
  auto timer = std::make_unique<QTimer>();
  // Qt has no per-timer tolerance; a coarse timer allows 5 % slack, which is what a tolerance
  // buys. Without one, the timer is precise.
  timer->setTimerType(toleranceSec > 0 ? Qt::CoarseTimer : Qt::PreciseTimer);
  timer->setInterval(toMsec(intervalSec));
  QObject::connect(timer.get(), &QTimer::timeout, [work = std::move(work)] { work(); });
  timer->start();
  timers_[id] = std::move(timer);
  return id;
}

TaskId QtScheduler::after(double delaySec, std::function<void()> work) {
  TaskId id = next_++;
  auto timer = std::make_unique<QTimer>();
  timer->setSingleShot(true);
  timer->setTimerType(Qt::PreciseTimer);
  timer->setInterval(toMsec(delaySec));
  QObject::connect(timer.get(), &QTimer::timeout, [this, id, work = std::move(work)] {
    // Take the timer out before running, so that the work may schedule or cancel freely.
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    std::unique_ptr<QTimer> done = std::move(it->second);
    timers_.erase(it);
    done.release()->deleteLater();
    work();
  });
  timer->start();
  timers_[id] = std::move(timer);
  return id;
}

void QtScheduler::cancel(TaskId task) {
  auto it = timers_.find(task);
  if (it == timers_.end()) return;
  it->second->stop();
  it->second.release()->deleteLater();
  timers_.erase(it);
}

}  // namespace zumi
