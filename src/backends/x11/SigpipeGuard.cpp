// Blocking SIGPIPE around writes to the X server.
#include "backends/x11/SigpipeGuard.h"

#include <pthread.h>

#include <ctime>

namespace zumi {

namespace {

// Brackets a write: the constructor blocks SIGPIPE and records whether one was already pending;
// the destructor removes one that arrived since, then restores the saved mask.
sigset_t pipeSignal() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGPIPE);
  return signals;
}

bool pipePending() {
  sigset_t pending;
  sigemptyset(&pending);
  return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
}

}  // namespace

SigpipeGuard::SigpipeGuard() {
  const sigset_t signals = pipeSignal();
  pthread_sigmask(SIG_BLOCK, &signals, &previous_);
  pendingBefore_ = pipePending();
}

SigpipeGuard::~SigpipeGuard() {
  // Restoring the mask with the signal still pending could deliver it at once; the zero timeout
  // keeps sigtimedwait from waiting.
  if (!pendingBefore_ && pipePending()) {
    const sigset_t signals = pipeSignal();
    const timespec none{};
    sigtimedwait(&signals, nullptr, &none);
  }
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace zumi
