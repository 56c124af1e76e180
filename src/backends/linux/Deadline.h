// Deadlines for waits on the display server: points on the monotonic clock.
#pragma once

#include <chrono>

namespace zumi {

using Deadline = std::chrono::steady_clock::time_point;

// The point `seconds` from now; a negative or zero span gives now.
Deadline deadlineAfter(double seconds);

// Whole milliseconds left until `deadline`, rounded up so that a wait never ends early; 0 once
// it has passed.
int millisecondsLeft(Deadline deadline);

}  // namespace zumi
