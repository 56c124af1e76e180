// Processes on the desktop: POSIX liveness and environment, and children whose exit status is
// delivered on Qt's main loop.
#pragma once

#include <QObject>
#include <memory>

#include "backends/posix/PosixProcesses.h"

namespace zumi {

class QtProcesses final : public PosixProcesses {
 public:
  QtProcesses();
  ~QtProcesses() override;
  ChildStart start(const ChildSpec& spec, std::function<void(int status)> exited) override;

 private:
  // Receives the exit reports; gone with this service, so late reports are dropped.
  std::unique_ptr<QObject> receiver_;
};

}  // namespace zumi
