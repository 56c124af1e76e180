// PosixProcesses with real processes.
#include "backends/posix/PosixProcesses.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "ChildProcess.h"
#include "TestFiles.h"

namespace zumi {
namespace {

// Checks isAlive, the environment listing and the refusal to start children, with real forked
// processes and pid 1. Liveness means that the pid exists: a zombie counts until waitpid collects
// it, and so does a process that may not be signalled. Tests that fork directly reap the child
// themselves, since reaping is what ends its existence.
TEST(PosixProcessesTest, OwnProcessIsAlive) {
  PosixProcesses processes;
  EXPECT_EQ(processes.ownPid(), static_cast<int>(::getpid()));
  EXPECT_TRUE(processes.isAlive(processes.ownPid()));
}

TEST(PosixProcessesTest, ReapedChildIsNotAlive) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  PosixProcesses processes;
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_FALSE(processes.isAlive(static_cast<int>(child)));
}

TEST(PosixProcessesTest, ZombieChildStillExists) {
  // kill(pid, 0) succeeds until the child is reaped, as on the original platform.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::usleep(100000);
  // The pause lets the child exit and become a zombie; it is reaped only after this check.
  EXPECT_TRUE(PosixProcesses().isAlive(static_cast<int>(child)));
  ::waitpid(child, nullptr, 0);
}

TEST(PosixProcessesTest, PidsBelowOneAreNeverAlive) {
  PosixProcesses processes;
  EXPECT_FALSE(processes.isAlive(0));
  EXPECT_FALSE(processes.isAlive(-1));
  // For kill, 0 and negative pids address groups or many processes at once. The test's own group
  // exists, so passing this value on would report it as alive.
  EXPECT_FALSE(processes.isAlive(-static_cast<int>(::getpgrp())));
}

TEST(PosixProcessesTest, ProcessOfAnotherUserCountsAsAlive) {
  // kill(1, 0) from an unprivileged process fails with EPERM: pid 1 belongs to root.
  auto check = [] {
    errno = 0;
    if (::kill(1, 0) == 0 || errno != EPERM) return 2;  // no EPERM case to test here
    return PosixProcesses().isAlive(1) ? 0 : 1;
  };
  int code;
  if (testing::runningAsRoot()) {
    code = testing::inChild([&] {
      // The group goes first: once the uid is dropped, the process no longer has the right to
      // change its gid.
      if (::setgid(testing::kNobody) != 0 || ::setuid(testing::kNobody) != 0) return 3;
      return check();
    });
  } else {
    code = check();
  }
  if (code == 2) GTEST_SKIP() << "pid 1 can be signalled here, so kill never says EPERM";
  EXPECT_EQ(code, 0);
}

TEST(PosixProcessesTest, EnvironmentIsTheProcessEnvironment) {
  ASSERT_EQ(::setenv("ZUMI_TEST_VARIABLE", "a b=c", 1), 0);
  const auto environment = PosixProcesses().environment();
  // The value itself holds an equals sign, so the entry must keep the text after the first one.
  EXPECT_NE(std::find(environment.begin(), environment.end(), "ZUMI_TEST_VARIABLE=a b=c"),
            environment.end());
  ::unsetenv("ZUMI_TEST_VARIABLE");
  // A second call must show the removal, so the list cannot be one remembered from the first call.
  const auto after = PosixProcesses().environment();
  EXPECT_EQ(std::find_if(after.begin(), after.end(),
                         [](const std::string& v) { return v.starts_with("ZUMI_TEST_VARIABLE="); }),
            after.end());
}

TEST(PosixProcessesTest, StartIsLeftToTheDesktopShell) {
  bool called = false;
  const ChildStart start =
      PosixProcesses().start(ChildSpec{"/bin/true", {}, {}}, [&](int) { called = true; });
  // The refusal comes back in the result, and the exit callback is not used to report it.
  EXPECT_FALSE(start.started);
  EXPECT_FALSE(start.error.empty());
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace zumi
