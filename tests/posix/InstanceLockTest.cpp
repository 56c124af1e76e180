// The instance lock between real processes.
#include "backends/posix/InstanceLock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "ChildProcess.h"
#include "TestFiles.h"

namespace zumi {
namespace {

using testing::inChild;
using testing::TempDir;

// Checks acquireInstanceLock, releaseLock and keepInstanceLock on lock files in temporary
// directories, within one process and between a parent and its forked child. An attempt yields an
// outcome and a descriptor, and a held lock lasts until releaseLock gets that descriptor or the
// process ends. keepInstanceLock compares the lock with the file now at the path and may change
// the caller's descriptor. openDescriptors reveals leaks, and tryInChild turns a child's attempt
// into an exit code.
std::size_t openDescriptors() {
  std::size_t count = 0;
  // The descriptor of the directory being read is counted too, so the result only serves to
  // compare two calls.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

// Run in a child: 0 when it got the lock, 1 when busy, 2 when the file could not be opened.
int tryInChild(const std::string& path) {
  return inChild([&] {
    const LockAttempt attempt = acquireInstanceLock(path);
    switch (attempt.outcome) {
      case LockOutcome::held:
        // 9 marks a descriptor that does not fit its outcome, such as held with a negative fd.
        return attempt.fd >= 0 ? 0 : 9;
      case LockOutcome::busy:
        return attempt.fd == -1 ? 1 : 9;
      case LockOutcome::cannotOpen:
        return 2;
    }
    return 9;
  });
}

TEST(InstanceLock, FirstHolderGetsTheLockAndTheFileIsCreated) {
  TempDir dir;
  // Under umask 022 a file created as 0666 would show 0644, so the 0600 expected below must come
  // from the lock code and not from a strict umask.
  const mode_t previous = ::umask(022);
  const LockAttempt attempt = acquireInstanceLock(dir / ".menubar.lock");
  ::umask(previous);
  ASSERT_EQ(attempt.outcome, LockOutcome::held);
  ASSERT_GE(attempt.fd, 0);
  struct stat status {};
  ASSERT_EQ(::stat((dir / ".menubar.lock").c_str(), &status), 0);
  EXPECT_TRUE(S_ISREG(status.st_mode));
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  // Close-on-exec keeps a program started later from inheriting the descriptor, and the lock with
  // it.
  EXPECT_TRUE(::fcntl(attempt.fd, F_GETFD) & FD_CLOEXEC);
  releaseLock(attempt.fd);
}

TEST(InstanceLock, SecondProcessFindsItBusyUntilReleased) {
  TempDir dir;
  const std::string path = dir / ".menubar.lock";
  const LockAttempt held = acquireInstanceLock(path);
  ASSERT_EQ(held.outcome, LockOutcome::held);
  EXPECT_EQ(tryInChild(path), 1);
  releaseLock(held.fd);
  EXPECT_EQ(tryInChild(path), 0);
  // The child's lock died with it.
  const LockAttempt again = acquireInstanceLock(path);
  EXPECT_EQ(again.outcome, LockOutcome::held);
  releaseLock(again.fd);
}

TEST(InstanceLock, SecondAttemptInTheSameProcessIsBusyAndClosesItsDescriptor) {
  TempDir dir;
  const LockAttempt held = acquireInstanceLock(dir / ".menubar.lock");
  ASSERT_EQ(held.outcome, LockOutcome::held);
  const std::size_t before = openDescriptors();
  // POSIX record locks do not conflict within one process, so busy here needs a lock tied to the
  // open file instead. The refused attempt must also close what it opened, or the count below
  // would be one higher.
  const LockAttempt second = acquireInstanceLock(dir / ".menubar.lock");
  EXPECT_EQ(second.outcome, LockOutcome::busy);
  EXPECT_EQ(second.fd, -1);
  EXPECT_EQ(openDescriptors(), before);
  releaseLock(held.fd);
}

TEST(InstanceLock, ExistingFileIsReusedAndNotTruncated) {
  TempDir dir;
  testing::writeFile(dir / ".menubar.lock", "left over");
  const LockAttempt attempt = acquireInstanceLock(dir / ".menubar.lock");
  ASSERT_EQ(attempt.outcome, LockOutcome::held);
  releaseLock(attempt.fd);
  EXPECT_EQ(testing::readFile(dir / ".menubar.lock"), "left over");
  EXPECT_TRUE(std::filesystem::exists(dir / ".menubar.lock"));  // never deleted
}

TEST(InstanceLock, FileThatCannotBeOpenedIsReported) {
  TempDir dir;
  EXPECT_EQ(acquireInstanceLock(dir / "missing/.menubar.lock").outcome, LockOutcome::cannotOpen);
  // A directory at the path itself cannot be opened as a lock file either.
  std::filesystem::create_directory(dir / ".menubar.lock");
  EXPECT_EQ(acquireInstanceLock(dir / ".menubar.lock").outcome, LockOutcome::cannotOpen);
}

TEST(InstanceLock, UnwritableDirectoryCannotBeOpened) {
  TempDir dir;
  ::chmod(dir.path().c_str(), 0555);
  const std::string path = dir / ".menubar.lock";
  EXPECT_EQ(inChild([&] {
              // Root ignores directory modes, so the child gives up root first, which leaves the
              // parent's user unchanged. Exit code 3 means that the switch failed, 1 that the
              // outcome was a different one.
              if (testing::runningAsRoot() && ::setuid(testing::kNobody) != 0) return 3;
              return acquireInstanceLock(path).outcome == LockOutcome::cannotOpen ? 0 : 1;
            }),
            0);
}

TEST(InstanceLock, ReleaseOfNothingLeavesOtherDescriptorsOpen) {
  TempDir dir;
  const LockAttempt lock = acquireInstanceLock(dir / ".menubar.lock");
  ASSERT_EQ(lock.outcome, LockOutcome::held);
  releaseLock(-1);
  // The real lock is untouched: still open, still held against a second attempt.
  EXPECT_NE(::fcntl(lock.fd, F_GETFD), -1);
  EXPECT_EQ(acquireInstanceLock(dir / ".menubar.lock").outcome, LockOutcome::busy);
  releaseLock(lock.fd);
}

TEST(InstanceLock, KeepingTheLockFollowsTheFileAtItsPath) {
  TempDir dir;
  const std::string path = dir / ".menubar.lock";
  const struct {
    const char* label;
    void (*change)(const std::string& path);
    bool anotherHoldsTheNewFile;
    LockCheck expected;
  } cases[] = {
      {"unchanged", [](const std::string&) {}, false, LockCheck::kept},
      {"deleted", [](const std::string& p) { ::unlink(p.c_str()); }, false, LockCheck::retaken},
      {"replaced",
       [](const std::string& p) {
         ::unlink(p.c_str());
         ::close(::open(p.c_str(), O_CREAT | O_WRONLY, 0600));
       },
       false, LockCheck::retaken},
      {"replaced and locked by another", [](const std::string& p) { ::unlink(p.c_str()); }, true,
       LockCheck::lost},
  };
  for (const auto& c : cases) {
    ::unlink(path.c_str());
    // The unlink above makes each case start with a new file, whatever the last one left at the
    // path.
    int fd = acquireInstanceLock(path).fd;
    ASSERT_GE(fd, 0) << c.label;
    const int before = fd;
    // The open fd keeps the old inode in use even after an unlink, so a new file at the path
    // cannot get the same inode number.
    c.change(path);
    LockAttempt other;
    if (c.anotherHoldsTheNewFile) {
      other = acquireInstanceLock(path);
      ASSERT_EQ(other.outcome, LockOutcome::held) << c.label;
    }
    EXPECT_EQ(keepInstanceLock(fd, path), c.expected) << c.label;
    switch (c.expected) {
      case LockCheck::kept:
        EXPECT_EQ(fd, before) << c.label;
        break;
      case LockCheck::retaken:
        // The file now at the path is the one locked: a second instance finds it busy.
        EXPECT_EQ(acquireInstanceLock(path).outcome, LockOutcome::busy) << c.label;
        EXPECT_EQ(keepInstanceLock(fd, path), LockCheck::kept) << c.label;
        break;
      case LockCheck::lost:
        // The file at the path is locked through the other descriptor, so the old one is given up
        // and fd turns negative.
        EXPECT_LT(fd, 0) << c.label;
        break;
    }
    releaseLock(fd);
    releaseLock(other.fd);
  }
}

TEST(InstanceLock, KeepingTheLockWithoutItsDirectoryKeepsTheOldOne) {
  TempDir dir;
  const std::string path = dir / "sub/.menubar.lock";
  std::filesystem::create_directories(dir / "sub");
  int fd = acquireInstanceLock(path).fd;
  ASSERT_GE(fd, 0);
  const int before = fd;
  // Without the directory no new file can be created at the path, so the old lock stays in force
  // and fd keeps its value.
  std::filesystem::remove_all(dir / "sub");
  EXPECT_EQ(keepInstanceLock(fd, path), LockCheck::kept);
  EXPECT_EQ(fd, before);
  EXPECT_NE(::fcntl(fd, F_GETFD), -1);
  releaseLock(fd);
}

}  // namespace
}  // namespace zumi
