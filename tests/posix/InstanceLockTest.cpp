// The instance lock between real processes.
#include "platform/posix/InstanceLock.h"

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

std::size_t openDescriptors() {
  std::size_t count = 0;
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
  const mode_t previous = ::umask(022);
  const LockAttempt attempt = acquireInstanceLock(dir / ".menubar.lock");
  ::umask(previous);
  ASSERT_EQ(attempt.outcome, LockOutcome::held);
  ASSERT_GE(attempt.fd, 0);
  struct stat status {};
  ASSERT_EQ(::stat((dir / ".menubar.lock").c_str(), &status), 0);
  EXPECT_TRUE(S_ISREG(status.st_mode));
  EXPECT_EQ(status.st_mode & 07777, 0600u);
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
  std::filesystem::create_directory(dir / ".menubar.lock");
  EXPECT_EQ(acquireInstanceLock(dir / ".menubar.lock").outcome, LockOutcome::cannotOpen);
}

TEST(InstanceLock, UnwritableDirectoryCannotBeOpened) {
  TempDir dir;
  ::chmod(dir.path().c_str(), 0555);
  const std::string path = dir / ".menubar.lock";
  EXPECT_EQ(inChild([&] {
              if (testing::runningAsRoot() && ::setuid(testing::kNobody) != 0) return 3;
              return acquireInstanceLock(path).outcome == LockOutcome::cannotOpen ? 0 : 1;
            }),
            0);
}

TEST(InstanceLock, ReleaseOfNothingIsHarmless) {
  releaseLock(-1);
}

}  // namespace
}  // namespace zumi
