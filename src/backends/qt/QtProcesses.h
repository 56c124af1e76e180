// Processes on the desktop: POSIX liveness and environment, and children whose exit status is
// delivered on Qt's main loop.
#pragma once

#include <QObject>
#include <memory>
#include <mutex>

#include "backends/posix/PosixProcesses.h"

namespace zumi {

class QtProcesses final : public PosixProcesses {
 public:
  QtProcesses();
  ~QtProcesses() override;
  ChildStart start(const ChildSpec& spec, std::function<void(int status)> exited) override;

 private:
  struct Mailbox;
  // Where the waiting threads post the exit reports: this service's receiver, withdrawn under
  // the mailbox's lock before the receiver goes, so late reports are dropped and no thread posts
  // to a receiver being destroyed.
  std::shared_ptr<Mailbox> mailbox_;
  std::unique_ptr<QObject> receiver_;
};

}  // namespace zumi
