// The real wall clock, read with clock_gettime.
#include "backends/posix/PosixClock.h"

#include <ctime>

namespace zumi {

double PosixClock::nowMs() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9) * 1000.0;
}

}  // namespace zumi
