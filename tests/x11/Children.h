// Child processes for the desktop tests, and waiting for a condition with a deadline.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zumi::x11test {

// A messaging timeout that a busy test machine still answers within; the tests set it on the
// elements they read so that their results do not depend on the machine's load.
inline constexpr double kPatientTimeoutSec = 5;

// This process's environment with the given "NAME=value" entries replacing or adding theirs.
std::vector<std::string> environmentWith(const std::vector<std::string>& overrides);

// Starts `executable` (a path) with `arguments` and `environment`; its pid, or -1.
int startChild(const std::string& executable, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment = environmentWith({}));

// Runs a program found in PATH to its end; its exit status, or -1 when it could not run.
int runTool(const std::vector<std::string>& command,
            const std::vector<std::string>& environment = environmentWith({}));

// Waits for the child to exit: its status, or -1.
int waitForChild(int pid);

// Ends the child (SIGTERM, continuing it if stopped) and reaps it.
void stopChild(int pid);

// Polls `condition` until it holds or `seconds` have passed; whether it held.
bool waitUntil(const std::function<bool()>& condition, double seconds = 30);

}  // namespace zumi::x11test
