// The instance lock released with flock on any POSIX system.
#pragma once

#include "platform/Locks.h"

namespace zumi {

class PosixLocks final : public Locks {
 public:
  void release(int fd) override;
};

}  // namespace zumi
