// How soon after starting one switch another may start.
#include "interaction/SwitchThrottle.h"

namespace zumi {

bool switchThrottled(double nowMs, double lastOpenMs) {
  const double elapsed = nowMs - lastOpenMs;
  return elapsed >= 0 && elapsed <= kSwitchThrottleMs;
}

}  // namespace zumi
