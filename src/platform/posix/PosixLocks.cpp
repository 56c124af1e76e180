// The instance lock kept and released with flock on any POSIX system.
#include "platform/posix/PosixLocks.h"

#include "platform/posix/InstanceLock.h"

namespace zumi {

void PosixLocks::release(int fd) {
  releaseLock(fd);
}

bool PosixLocks::keep(int& fd, const std::string& path) {
  return keepInstanceLock(fd, path) != LockCheck::lost;
}

}  // namespace zumi
