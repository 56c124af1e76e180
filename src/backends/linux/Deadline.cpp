// Deadlines for waits on the display server.
#include "backends/linux/Deadline.h"

#include <climits>

namespace zumi {

namespace {

// Longer spans are cut to this, which keeps the conversion to clock ticks in range.
constexpr double kLongestWaitSec = 3600;

}  // namespace

Deadline deadlineAfter(double seconds) {
  const Deadline now = std::chrono::steady_clock::now();
  if (!(seconds > 0)) return now;
  if (seconds > kLongestWaitSec) seconds = kLongestWaitSec;
  return now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                   std::chrono::duration<double>(seconds));
}

int millisecondsLeft(Deadline deadline) {
  const auto left = deadline - std::chrono::steady_clock::now();
  if (left <= std::chrono::steady_clock::duration::zero()) return 0;
  const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return milliseconds > INT_MAX ? INT_MAX : static_cast<int>(milliseconds);
}

}  // namespace zumi
