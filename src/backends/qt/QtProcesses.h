// Processes on the desktop: POSIX liveness and environment, and children whose exit status is
// delivered on Qt's main loop.
#pragma once

#include <QSocketNotifier>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "backends/posix/PosixProcesses.h"

namespace zumi {

class QtProcesses final : public PosixProcesses {
 public:
  QtProcesses();
  ~QtProcesses() override;
  ChildStart start(const ChildSpec& spec, std::function<void(int status)> exited) override;

 private:
  struct Mailbox;
  // Runs the callbacks of the children whose end the waiting threads reported.
  void deliver();

  // Where each child's waiting thread leaves its exit status, under the mailbox's own lock, and
  // wakes the main loop through an event descriptor. Nothing else crosses threads: the callbacks
  // stay here, on the main thread, and the mailbox is closed before this service goes, so no
  // thread writes to a descriptor or a list that is gone.
  std::shared_ptr<Mailbox> mailbox_;
  std::unique_ptr<QSocketNotifier> wake_;
  std::map<std::uint64_t, std::function<void(int status)>> waiting_;
  std::uint64_t children_ = 0;
};

}  // namespace zumi
