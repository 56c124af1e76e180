// A guard that keeps a write to an X server that has gone from ending the program.
#pragma once

#include <signal.h>

namespace zumi {

// While a guard lives, the calling thread's SIGPIPE is blocked, so the write fails with EPIPE,
// which xcb reports as a broken connection; a SIGPIPE raised meanwhile is consumed before the
// mask is restored.
class SigpipeGuard {
 public:
  SigpipeGuard();
  ~SigpipeGuard();
  SigpipeGuard(const SigpipeGuard&) = delete;
  SigpipeGuard& operator=(const SigpipeGuard&) = delete;

 private:
  sigset_t previous_;
  bool pendingBefore_ = false;  // one pending already belongs to someone else
};

}  // namespace zumi
