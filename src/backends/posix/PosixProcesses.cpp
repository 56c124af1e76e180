// Processes through POSIX calls.
#include "backends/posix/PosixProcesses.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace zumi {

bool PosixProcesses::isAlive(int pid) {
  if (pid < 1) return false;
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

int PosixProcesses::ownPid() {
  return static_cast<int>(::getpid());
}

std::vector<std::string> PosixProcesses::environment() {
  std::vector<std::string> variables;
  for (char** variable = environ; variable != nullptr && *variable != nullptr; ++variable) {
    variables.emplace_back(*variable);
  }
  return variables;
}

ChildStart PosixProcesses::start(const ChildSpec& /*spec*/,
                                 std::function<void(int status)> /*exited*/) {
  // Children are started by the desktop shell's process service.
  return ChildStart{false, 0, "child processes are started by the desktop shell"};
}

}  // namespace zumi
