// Child processes beside stress tests.
#include "BackgroundProcess.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <stdexcept>

namespace zumi::stress {
namespace {

// Runs test code in forked children in two ways. BackgroundProcess shares its counters and stop
// flag through a mapping made before the fork, and keeps the raw wait status once the child is
// reaped, so that nothing waits for or signals that pid again. runBounded gets a text back through
// a pipe and lets an alarm end a child that blocks.
int waitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

int exitCode(int status) {
  // WEXITSTATUS has a meaning only after a normal exit. Real codes are 0 to 255, so -1 cannot be
  // mistaken for one.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

BackgroundProcess::BackgroundProcess(const std::function<int(SharedState&)>& body) {
  void* memory = ::mmap(nullptr, sizeof(SharedState), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) throw std::runtime_error("mmap failed");
  // Built before the fork, so parent and child start with the same constructed object in the
  // shared pages.
  shared_ = new (memory) SharedState();
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    int code = 99;
    try {
      code = body(*shared_);
    } catch (...) {
    }
    ::_exit(code);
  }
}

BackgroundProcess::~BackgroundProcess() {
  // Once reaped, the pid may belong to another process, so it must not be signalled.
  if (!status_) {
    ::kill(pid_, SIGKILL);
    waitFor(pid_);
  }
  shared_->~SharedState();
  ::munmap(shared_, sizeof(SharedState));
}

bool BackgroundProcess::running() {
  if (status_) return false;
  int status = 0;
  // WNOHANG returns 0 while the child lives. A match reaps it, so the status must be kept for
  // finish().
  if (::waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
  return !status_;
}

int BackgroundProcess::finish() {
  // The wait below has no time limit, so the body has to poll this flag or return by itself.
  shared_->stop = true;
  if (!status_) status_ = waitFor(pid_);
  return exitCode(*status_);
}

std::optional<std::string> runBounded(const std::function<std::string()>& body, unsigned seconds) {
  int channel[2];
  if (::pipe(channel) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::close(channel[0]);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::alarm(seconds);  // SIGALRM ends a child that blocks
    std::string text;
    try {
      text = body();
    } catch (...) {
      ::_exit(99);
    }
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t written = ::write(channel[1], text.data() + done, text.size() - done);
      if (written <= 0) ::_exit(98);
      done += static_cast<std::size_t>(written);
    }
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string text;
  char buffer[4096];
  // End of file comes only when no write end is open, which is why the parent closed its own
  // first.
  for (;;) {
    const ssize_t count = ::read(channel[0], buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    text.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(channel[0]);
  // Waiting before draining the pipe could deadlock: a child with more text than the pipe holds
  // would never exit.
  if (exitCode(waitFor(pid)) != 0) return std::nullopt;
  return text;
}

}  // namespace zumi::stress
