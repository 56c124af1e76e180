// Running a piece of a test in a forked child and reading back its exit code, for checks that need
// another process (a lock holder, another user).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

namespace zumi::testing {

// Runs `body` in a child process and returns its result as the child's exit code (or -1 when
// the child did not exit normally). The child ends with _exit, so no test machinery runs twice.
inline int inChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    int code = 99;
    try {
      code = body();
    } catch (...) {
    }
    ::_exit(code);
  }
  if (pid < 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The uid that tests drop to when they run as root.
inline constexpr uid_t kNobody = 65534;

}  // namespace zumi::testing
