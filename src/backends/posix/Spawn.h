// Starting a child process with an exact environment, null standard streams and no other
// inherited descriptor; waiting for its exit status.
#pragma once

#include <optional>

#include "platform/Processes.h"

namespace zumi {

// Starts `spec.executable` (a path, not looked up in PATH) with argv[0] the executable and then
// `spec.arguments`, the environment exactly `spec.environment`, standard input, output and error
// on /dev/null, every other descriptor closed and signal handling at its defaults. Started means
// the exec succeeded; when it did not (missing file, no permission, not executable) the result
// is not started and `error` holds the system's description, and the failed child is reaped.
// The caller reaps a started child (waitChild, or waitpid on its own loop).
ChildStart spawnChild(const ChildSpec& spec);

// Waits for the child `pid` to end: its exit status, the signal's number when a signal ended
// it, or absent when it cannot be waited for (not our child, already reaped).
std::optional<int> waitChild(int pid);

}  // namespace zumi
