// The instance lock released with flock on any POSIX system.
#include "platform/posix/PosixLocks.h"

#include "platform/posix/InstanceLock.h"

namespace zumi {

void PosixLocks::release(int fd) {
  releaseLock(fd);
}

}  // namespace zumi
