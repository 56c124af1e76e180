// The program's life: its timers, the grace period, the count of client-less ticks, the lock.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/Scheduler.h"

namespace zumi {

// Written only by the life operations (MenuController.cpp) and the tick (ControllerTick.cpp).
struct LifeState {
  int lockFD = -1;
  std::optional<TaskId> timer;
  std::optional<TaskId> recoveryWork;
  double clientsGraceUntil = 0;  // ms since the epoch
  double lastTick = 0;           // ms since the epoch
  std::int64_t emptyTicks = 0;
  bool terminated = false;  // termination has run
  bool displaced = false;   // another instance took the directory over
};

}  // namespace zumi
