// The instance lock kept and released with flock on any POSIX system.
#include "backends/posix/PosixLocks.h"

#include "backends/posix/InstanceLock.h"

namespace zumi {

void PosixLocks::release(int fd) {
  releaseLock(fd);
}

bool PosixLocks::keep(int& fd, const std::string& path) {
  return keepInstanceLock(fd, path) != LockCheck::lost;
}

}  // namespace zumi
