// How soon after starting one switch another may start.
#pragma once

namespace zumi {

inline constexpr double kSwitchThrottleMs = 700;

// Whether a request at `nowMs` comes too soon after the child process started at `lastOpenMs`:
// no more than 0.7 s later. A clock that has gone back since then holds nothing back, so that
// a step of the wall clock cannot block switching for as long as it went back.
bool switchThrottled(double nowMs, double lastOpenMs);

}  // namespace zumi
