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

enum class LockCheck {
  kept,     // `fd` still locks the file at the lock path (or there is nothing to check)
  retaken,  // the file had been deleted or replaced; the new one is locked, `fd` changed
  lost,     // the file was replaced and another process holds the new one; `fd` is closed
};

// Whether the lock held through `fd` is still the lock of the file at `path` (same device and
// inode). When that file was deleted or replaced, another instance could lock the new one, so the
// lock is taken again there; the old descriptor is released either way. When the new file cannot
// be opened (the directory is gone), the old lock stays as it is. A negative `fd` is left alone.
LockCheck keepInstanceLock(int& fd, const std::string& path);

}  // namespace zumi
