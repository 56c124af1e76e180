// Starting a child process with fork and execve; failures of exec reach the parent through a
// close-on-exec pipe.
#include "backends/posix/Spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace zumi {
namespace {

// Everything below runs in the child between fork and exec, where only async-signal-safe calls
// are allowed: no allocation, no locks, no stdio.

[[noreturn]] void reportAndExit(int report, int error) {
  ssize_t written;
  do {
    written = ::write(report, &error, sizeof error);
  } while (written < 0 && errno == EINTR);
  ::_exit(127);
}

// Closes the descriptors from `first` on, except `keep`.
void closeFrom(int first, int keep, long openMax) {
#ifdef __linux__
  bool closed = true;
  if (keep > first) {
    closed = ::close_range(static_cast<unsigned>(first), static_cast<unsigned>(keep - 1), 0) == 0;
  }
  const int after = keep >= first ? keep + 1 : first;
  if (closed && ::close_range(static_cast<unsigned>(after), ~0U, 0) == 0) return;
#endif
  // Without close_range (kernels before 5.9, other systems): one close per possible descriptor.
  for (long fd = first; fd < openMax; ++fd) {
    if (fd != keep) ::close(static_cast<int>(fd));
  }
}

[[noreturn]] void runChild(int report, const char* path, char* const argv[], char* const envp[],
                           long openMax) {
  // The report pipe must not sit where a standard stream goes.
  if (report < 3) {
    const int moved = ::fcntl(report, F_DUPFD_CLOEXEC, 3);
    if (moved < 0) reportAndExit(report, errno);
    report = moved;
  }
  const int null = ::open("/dev/null", O_RDWR);
  if (null < 0) reportAndExit(report, errno);
  for (int stream = 0; stream < 3; ++stream) {
    if (null != stream && ::dup2(null, stream) < 0) reportAndExit(report, errno);
  }
  closeFrom(3, report, openMax);  // also closes `null` when it is above the streams

  // Default signal handling and an empty mask, whatever the parent had (a GUI toolkit may ignore
  // SIGPIPE, and ignored signals survive exec).
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  sigemptyset(&defaults.sa_mask);
  for (int number = 1; number < NSIG; ++number) ::sigaction(number, &defaults, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);

  ::execve(path, argv, envp);
  reportAndExit(report, errno);
}

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

ChildStart notStarted(int error) {
  return ChildStart{false, 0, std::strerror(error)};
}

}  // namespace

ChildStart spawnChild(const ChildSpec& spec) {
  // Prepared before fork: the child may not allocate.
  std::vector<std::string> arguments;
  arguments.reserve(spec.arguments.size() + 1);
  arguments.push_back(spec.executable);
  arguments.insert(arguments.end(), spec.arguments.begin(), spec.arguments.end());
  std::vector<std::string> environment = spec.environment;
  const std::vector<char*> argv = pointersTo(arguments);
  const std::vector<char*> envp = pointersTo(environment);
  long openMax = ::sysconf(_SC_OPEN_MAX);
  if (openMax < 0 || openMax > INT_MAX) openMax = 65536;

  int channel[2];
  if (::pipe2(channel, O_CLOEXEC) != 0) return notStarted(errno);

  // All signals stay blocked from before fork until the child has reset their handling, so the
  // child never runs one of the parent's handlers.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &previous);
  const pid_t pid = ::fork();
  if (pid == 0) runChild(channel[1], spec.executable.c_str(), argv.data(), envp.data(), openMax);
  const int forkError = errno;
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  ::close(channel[1]);
  if (pid < 0) {
    ::close(channel[0]);
    return notStarted(forkError);
  }

  // End of file: exec closed the pipe, the child runs. A number: exec (or the preparation
  // before it) failed with that errno.
  int childError = 0;
  ssize_t received;
  do {
    received = ::read(channel[0], &childError, sizeof childError);
  } while (received < 0 && errno == EINTR);
  ::close(channel[0]);
  if (received == 0) return ChildStart{true, static_cast<int>(pid), {}};
  waitChild(static_cast<int>(pid));
  if (received != static_cast<ssize_t>(sizeof childError)) childError = EIO;
  return notStarted(childError);
}

std::optional<int> waitChild(int pid) {
  if (pid < 1) return std::nullopt;  // waitpid would wait for any child or a group
  int status = 0;
  pid_t ended;
  do {
    ended = ::waitpid(pid, &status, 0);
  } while (ended < 0 && errno == EINTR);
  if (ended != pid) return std::nullopt;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child that a signal ended has that signal's number as its termination status.
  if (WIFSIGNALED(status)) return WTERMSIG(status);
  return std::nullopt;
}

}  // namespace zumi
