// Processes through POSIX calls: liveness, own pid, environment.
#pragma once

#include "platform/Processes.h"

namespace zumi {

class PosixProcesses : public Processes {
 public:
  // kill(pid, 0): alive when it succeeds or fails with EPERM. A pid below 1 names no single
  // process (0 and negative numbers address process groups) and is never alive.
  bool isAlive(int pid) override;
  int ownPid() override;
  std::vector<std::string> environment() override;
  // Children are started by the desktop shell's process service, which reports their exit on
  // the main loop; this plain POSIX service has no main loop and so starts none (see Spawn.h for
  // the starting itself).
  ChildStart start(const ChildSpec& spec, std::function<void(int status)> exited) override;
};

}  // namespace zumi
