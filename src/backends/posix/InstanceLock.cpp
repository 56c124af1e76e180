// The single-instance lock through open and flock.
#include "backends/posix/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zumi {

LockAttempt acquireInstanceLock(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return {LockOutcome::cannotOpen, -1};
  // LOCK_NB makes a lock held elsewhere fail at once instead of blocking the caller.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return {LockOutcome::busy, -1};
  }
  return {LockOutcome::held, fd};
}

void releaseLock(int fd) {
  if (fd < 0) return;
  ::flock(fd, LOCK_UN);
  ::close(fd);
}

LockCheck keepInstanceLock(int& fd, const std::string& path) {
  if (fd < 0) return LockCheck::kept;
  struct stat held {};
  struct stat named {};
  // A failing stat, as after the file was deleted, counts as a mismatch and leads to the retake
  // below.
  if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
      held.st_ino == named.st_ino) {
    return LockCheck::kept;
  }
  // The new lock is tried before the old one is released, so that a failed open can still leave
  // the caller with the old lock.
  const LockAttempt again = acquireInstanceLock(path);
  if (again.outcome == LockOutcome::cannotOpen) return LockCheck::kept;
  releaseLock(fd);
  // When the new file is busy this stores -1, so a later releaseLock on it does nothing.
  fd = again.fd;
  return again.outcome == LockOutcome::held ? LockCheck::retaken : LockCheck::lost;
}

}  // namespace zumi
