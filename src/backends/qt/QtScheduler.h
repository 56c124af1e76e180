// Timers and deferred work on Qt's main loop; they fire inside menus and modal dialogs too.
#pragma once

#include <QObject>
#include <QTimer>
#include <map>
#include <memory>

#include "platform/Scheduler.h"

namespace zumi {

class QtScheduler final : public Scheduler {
 public:
  TaskId repeat(double intervalSec, double toleranceSec, std::function<void()> work) override;
  TaskId after(double delaySec, std::function<void()> work) override;
  void cancel(TaskId task) override;

 private:
  std::map<TaskId, std::unique_ptr<QTimer>> timers_;
  TaskId next_ = 1;
};

}  // namespace zumi
