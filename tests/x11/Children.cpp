// Child processes for the desktop tests.
#include "Children.h"

#include <signal.h>

#include <chrono>
#include <thread>

#include "backends/posix/Spawn.h"

// Starts, awaits and stops child processes, and polls conditions. Failures come back as -1, not as
// exceptions. A pid from startChild has to be reaped by waitForChild or stopChild, as runTool does
// for its own child.
extern char** environ;

namespace zumi::x11test {

std::vector<std::string> environmentWith(const std::vector<std::string>& overrides) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    // The name keeps its '=', so an override "PATH=x" replaces "PATH=/bin" but leaves "PATHEXT=y"
    // alone.
    const std::string name = variable.substr(0, variable.find('=') + 1);
    bool replaced = false;
    for (const std::string& override : overrides) replaced |= override.starts_with(name);
    if (!replaced) variables.push_back(variable);
  }
  variables.insert(variables.end(), overrides.begin(), overrides.end());
  return variables;
}

int startChild(const std::string& executable, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment) {
  const ChildStart start = spawnChild(ChildSpec{executable, arguments, environment});
  return start.started ? start.pid : -1;
}

int runTool(const std::vector<std::string>& command, const std::vector<std::string>& environment) {
  // startChild takes a path, so env does the PATH lookup.
  const int pid = startChild("/usr/bin/env", command, environment);
  return pid < 0 ? -1 : waitForChild(pid);
}

int waitForChild(int pid) {
  return waitChild(pid).value_or(-1);
}

void stopChild(int pid) {
  // kill treats 0 and negative numbers as process groups, so the -1 of a failed start must stop
  // here.
  if (pid < 1) return;
  ::kill(pid, SIGTERM);
  ::kill(pid, SIGCONT);  // a stopped process acts on the signal only once it runs
  waitChild(pid);
}

bool waitUntil(const std::function<bool()>& condition, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    // Tested before the deadline, so the condition is tried at least once even with zero seconds.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace zumi::x11test
