// Window child processes over fork, kill and waitpid.
#include "catalog-sim/WindowProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace catalogsim {

namespace {

// Runs in the child after fork: async-signal-safe calls only.
[[noreturn]] void waitForever(pid_t parent) {
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  // The parent may have died before prctl took effect, and then no death signal would ever come.
  if (::getppid() != parent) ::_exit(0);
  // The child inherits the simulator's handlers, which merely set a flag; the default action lets
  // SIGTERM end it.
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  ::sigaction(SIGTERM, &defaults, nullptr);
  ::sigaction(SIGINT, &defaults, nullptr);
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  // Lets go of the inherited output, so a reader of the simulator's pipe is not kept waiting by a
  // child.
  int null = ::open("/dev/null", O_RDWR);
  if (null >= 0) {
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
  }
  ::close_range(3, ~0U, 0);
  for (;;) ::pause();
}

}  // namespace

Checked<pid_t> startWindowProcess() {
  // Taken before the fork, since the child's getppid may already name another process.
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) return Checked<pid_t>::failure(std::string("fork: ") + std::strerror(errno));
  if (pid == 0) waitForever(parent);
  return Checked<pid_t>::of(pid);
}

void stopWindowProcess(pid_t pid) {
  // kill treats 0 and negative values as process groups or as every process.
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  // Only an interruption by a signal is retried; other errors, such as no such child, end the
  // wait.
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

std::vector<pid_t> reapEndedWindowProcesses() {
  std::vector<pid_t> ended;
  // waitpid gives 0 while children are still running and -1 when there are none, and both end the
  // loop.
  pid_t pid = 0;
  while ((pid = ::waitpid(-1, nullptr, WNOHANG)) > 0) ended.push_back(pid);
  return ended;
}

}  // namespace catalogsim
