// Processes: liveness of a pid, the program's own pid and environment, and child processes.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zumi {

struct ChildSpec {
  std::string executable;
  std::vector<std::string> arguments;    // without the program name
  std::vector<std::string> environment;  // "NAME=value", exactly what the child gets
  friend bool operator==(const ChildSpec&, const ChildSpec&) = default;
};

struct ChildStart {
  bool started = false;
  int pid = 0;
  std::string error;  // description when not started
};

class Processes {
 public:
  virtual ~Processes() = default;
  // kill(pid, 0) semantics: a process of another user (EPERM) counts as alive.
  virtual bool isAlive(int pid) = 0;
  virtual int ownPid() = 0;
  virtual std::vector<std::string> environment() = 0;
  // Starts a child with null standard streams and no other inherited descriptor. `exited`
  // runs later on the main loop with the child's exit status.
  virtual ChildStart start(const ChildSpec& spec, std::function<void(int status)> exited) = 0;
};

}  // namespace zumi
