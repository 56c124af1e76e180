// The single-instance lock: an exclusive, non-blocking flock on the storage directory's lock file.
#pragma once

#include <string>

namespace zumi {

enum class LockOutcome {
  held,        // the lock is ours; `fd` holds it until releaseLock
  cannotOpen,  // the lock file cannot be opened or created
  busy,        // another process holds the lock (or flock failed); nothing stays open
};

struct LockAttempt {
  LockOutcome outcome = LockOutcome::cannotOpen;
  int fd = -1;  // open only when held
};

// Opens (creating, never truncating) the lock file at `path` with mode 0600 and takes
// flock(LOCK_EX | LOCK_NB). The descriptor is close-on-exec so that children never carry the
// lock.
LockAttempt acquireInstanceLock(const std::string& path);

// flock(LOCK_UN), then close.
void releaseLock(int fd);

}  // namespace zumi
