// The instance lock kept and released with flock on any POSIX system.
#pragma once

#include "platform/Locks.h"

namespace zumi {

class PosixLocks final : public Locks {
 public:
  void release(int fd) override;
  bool keep(int& fd, const std::string& path) override;
};

}  // namespace zumi
