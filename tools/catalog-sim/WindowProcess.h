// Child processes that stand for VS Code windows: alive exactly as long as their window.
#pragma once

#include <sys/types.h>

#include <vector>

#include "catalog-sim/Checked.h"

namespace catalogsim {

// Starts a child that waits for its end; it also ends when the simulator dies.
Checked<pid_t> startWindowProcess();

// Ends the child and waits for it, so that its pid is gone when this returns.
void stopWindowProcess(pid_t pid);

// The children that have ended by themselves (someone killed them), reaped.
std::vector<pid_t> reapEndedWindowProcesses();

}  // namespace catalogsim
