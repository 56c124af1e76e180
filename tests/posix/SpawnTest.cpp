// Starting real child processes: argv, the exact environment, null streams, no inherited
// descriptor, default signal handling, exit statuses and failures to start.
#include "backends/posix/Spawn.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestFiles.h"

namespace zumi {
namespace {

using testing::readFile;
using testing::TempDir;

// A file of NUL-separated texts, as /proc/<pid>/cmdline and environ hold them.
std::vector<std::string> nulSeparated(const std::string& bytes) {
  std::vector<std::string> texts;
  std::string::size_type start = 0;
  while (start < bytes.size()) {
    const auto end = bytes.find('\0', start);
    texts.push_back(bytes.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return texts;
}

// The descriptors of a process and what each one refers to.
std::vector<std::pair<int, std::string>> descriptorsOf(int pid) {
  std::vector<std::pair<int, std::string>> descriptors;
  const std::string directory = "/proc/" + std::to_string(pid) + "/fd";
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    std::error_code closed;  // closed between the listing and the look
    const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), closed);
    if (!closed) descriptors.emplace_back(std::stoi(entry.path().filename().string()), target);
  }
  std::sort(descriptors.begin(), descriptors.end());
  return descriptors;
}

// The descriptors of a child once its dynamic loader is done: while a new program starts, the
// loader briefly holds each shared library it maps open. Only those are waited out, so that a
// descriptor handed on by the parent still shows.
std::vector<std::pair<int, std::string>> descriptorsOnceLoaded(int pid) {
  const auto loading = [](const std::pair<int, std::string>& descriptor) {
    return descriptor.second.find(".so") != std::string::npos;
  };
  std::vector<std::pair<int, std::string>> descriptors = descriptorsOf(pid);
  for (int attempt = 0; attempt < 500 && std::ranges::any_of(descriptors, loading); ++attempt) {
    ::usleep(10000);
    descriptors = descriptorsOf(pid);
  }
  return descriptors;
}

std::string statusLine(int pid, const std::string& key) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(key + ":")) return line.substr(key.size() + 1);
  }
  return {};
}

// The kernel sets up a new program's arguments and environment just after it has closed the
// descriptors that told the parent exec succeeded; wait until the arguments show.
std::vector<std::string> argumentsOnceExecuted(int pid, const std::string& program) {
  const std::string path = "/proc/" + std::to_string(pid) + "/cmdline";
  for (int attempt = 0; attempt < 500; ++attempt) {
    auto arguments = nulSeparated(readFile(path));
    if (!arguments.empty() && arguments.front() == program) return arguments;
    ::usleep(10000);
  }
  return {};
}

// A child that waits until the test has looked at it, then is killed.
class RunningChild : public ::testing::Test {
 protected:
  ChildStart startSleeper(std::vector<std::string> environment) {
    ChildStart start = spawnChild(ChildSpec{"/bin/sleep", {"30"}, std::move(environment)});
    if (start.started) {
      pid_ = start.pid;
      argumentsOnceExecuted(start.pid, "/bin/sleep");
    }
    return start;
  }
  void TearDown() override {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      waitChild(pid_);
    }
  }
  int pid_ = 0;
};

TEST_F(RunningChild, HasTheArgumentsWithTheExecutableAsArgumentZero) {
  // Two commands, so that the shell stays itself instead of becoming sleep.
  const ChildStart start =
      spawnChild(ChildSpec{"/bin/sh", {"-c", "sleep 30; :", "zero", "", "a b"}, {}});
  ASSERT_TRUE(start.started) << start.error;
  pid_ = start.pid;
  EXPECT_TRUE(start.error.empty());
  EXPECT_EQ(argumentsOnceExecuted(start.pid, "/bin/sh"),
            (std::vector<std::string>{"/bin/sh", "-c", "sleep 30; :", "zero", "", "a b"}));
}

TEST_F(RunningChild, HasExactlyTheGivenEnvironment) {
  const std::vector<std::string> environment = {"ZUMI_A=1", "ZUMI_B=two words", "EMPTY="};
  const ChildStart start = startSleeper(environment);
  ASSERT_TRUE(start.started) << start.error;
  EXPECT_EQ(nulSeparated(readFile("/proc/" + std::to_string(start.pid) + "/environ")), environment);
}

TEST_F(RunningChild, EmptyEnvironmentIsEmpty) {
  const ChildStart start = startSleeper({});
  ASSERT_TRUE(start.started) << start.error;
  EXPECT_TRUE(readFile("/proc/" + std::to_string(start.pid) + "/environ").empty());
}

TEST_F(RunningChild, HasNullStreamsAndNoOtherDescriptor) {
  // Descriptors without close-on-exec, which a plain fork and exec would hand on.
  const int file = ::open("/proc/self/status", O_RDONLY);
  int channel[2];
  ASSERT_EQ(::pipe(channel), 0);
  const int high = ::dup2(file, 200);
  const ChildStart start = startSleeper({});
  ::close(file);
  ::close(channel[0]);
  ::close(channel[1]);
  ::close(high);
  ASSERT_TRUE(start.started) << start.error;
  EXPECT_EQ(descriptorsOnceLoaded(start.pid),
            (std::vector<std::pair<int, std::string>>{
                {0, "/dev/null"}, {1, "/dev/null"}, {2, "/dev/null"}}));
}

TEST_F(RunningChild, StartsWithDefaultSignalHandlingAndNoBlockedSignal) {
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &previous);
  sigset_t blocked;
  sigset_t previousMask;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  ::pthread_sigmask(SIG_BLOCK, &blocked, &previousMask);
  const ChildStart start = startSleeper({});
  ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
  ::sigaction(SIGPIPE, &previous, nullptr);
  ASSERT_TRUE(start.started) << start.error;
  EXPECT_EQ(statusLine(start.pid, "SigIgn"), "\t0000000000000000");
  EXPECT_EQ(statusLine(start.pid, "SigBlk"), "\t0000000000000000");
}

// Short programs that report through a file.

TEST(SpawnChild, ShellSeesItsArgumentsAndEnvironment) {
  TempDir dir;
  const std::string out = dir / "out";
  const ChildStart start = spawnChild(ChildSpec{
      "/bin/sh",
      {"-c", "printf '%s|' \"$0\" \"$1\" \"$ZUMI_X\" \"${HOME-unset}\" > \"$1\"", "zero", out},
      {"ZUMI_X=x y"}});
  ASSERT_TRUE(start.started) << start.error;
  EXPECT_EQ(waitChild(start.pid), 0);
  EXPECT_EQ(readFile(out), "zero|" + out + "|x y|unset|");
}

TEST(SpawnChild, EnvPrintsExactlyTheEnvironment) {
  TempDir dir;
  const std::string out = dir / "out";
  const ChildStart start =
      spawnChild(ChildSpec{"/bin/sh", {"-c", "exec /usr/bin/env > \"$0\"", out}, {"A=1", "B=2"}});
  ASSERT_TRUE(start.started) << start.error;
  EXPECT_EQ(waitChild(start.pid), 0);
  std::istringstream lines(readFile(out));
  std::vector<std::string> variables;
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("PWD=")) variables.push_back(line);  // the shell may add its PWD
  }
  EXPECT_EQ(variables, (std::vector<std::string>{"A=1", "B=2"}));
}

TEST(SpawnChild, StandardStreamsAreTheNullDevice) {
  TempDir dir;
  const std::string out = dir / "out";
  const ChildStart start = spawnChild(
      ChildSpec{"/bin/sh",
                {"-c",
                 "echo to-stdout; echo to-stderr >&2; read line; echo \"read:$?\" > \"$0\"; "
                 "ls -l /proc/self/fd >> \"$0\"",
                 out},
                {"PATH=/usr/bin:/bin"}});
  ASSERT_TRUE(start.started) << start.error;
  EXPECT_EQ(waitChild(start.pid), 0);
  const std::string report = readFile(out);
  EXPECT_TRUE(report.starts_with("read:1\n")) << report;  // end of file at once
  EXPECT_NE(report.find("0 -> /dev/null"), std::string::npos) << report;
  EXPECT_NE(report.find("1 -> " + out), std::string::npos) << report;  // redirected by ls's shell
  EXPECT_NE(report.find("2 -> /dev/null"), std::string::npos) << report;
}

TEST(SpawnChild, ExitStatusIsReported) {
  const ChildStart start = spawnChild(ChildSpec{"/bin/sh", {"-c", "exit 3"}, {}});
  ASSERT_TRUE(start.started) << start.error;
  EXPECT_EQ(waitChild(start.pid), 3);
  const ChildStart zero = spawnChild(ChildSpec{"/bin/true", {}, {}});
  ASSERT_TRUE(zero.started) << zero.error;
  EXPECT_EQ(waitChild(zero.pid), 0);
}

TEST(SpawnChild, DeathBySignalIsTheSignalsNumber) {
  for (const int signal : {SIGTERM, SIGKILL, SIGSEGV}) {
    const ChildStart start =
        spawnChild(ChildSpec{"/bin/sh", {"-c", "kill -" + std::to_string(signal) + " $$"}, {}});
    ASSERT_TRUE(start.started) << start.error;
    EXPECT_EQ(waitChild(start.pid), signal) << "signal " << signal;
  }
}

// Failures to start.

void expectNoChildLeft() {
  int status = 0;
  EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST(SpawnChild, MissingExecutableFailsWithADescription) {
  const ChildStart start = spawnChild(ChildSpec{"/nonexistent/zumi-editor", {"--new-window"}, {}});
  EXPECT_FALSE(start.started);
  EXPECT_EQ(start.pid, 0);
  EXPECT_EQ(start.error, "No such file or directory");
  expectNoChildLeft();  // the failed child was reaped
}

TEST(SpawnChild, ExecutableIsNotLookedUpInPath) {
  TempDir dir;
  std::filesystem::current_path(dir.path());
  const ChildStart start = spawnChild(ChildSpec{"sh", {"-c", "exit 0"}, {"PATH=/bin:/usr/bin"}});
  std::filesystem::current_path("/");
  EXPECT_FALSE(start.started);
  EXPECT_EQ(start.error, "No such file or directory");
  expectNoChildLeft();
}

TEST(SpawnChild, FileWithoutExecutePermissionFails) {
  TempDir dir;
  testing::writeFile(dir / "script", "#!/bin/sh\nexit 0\n");
  ::chmod((dir / "script").c_str(), 0644);
  const ChildStart start = spawnChild(ChildSpec{dir / "script", {}, {}});
  EXPECT_FALSE(start.started);
  EXPECT_EQ(start.error, "Permission denied");
  expectNoChildLeft();
}

TEST(SpawnChild, DirectoryFails) {
  const ChildStart start = spawnChild(ChildSpec{"/usr/bin", {}, {}});
  EXPECT_FALSE(start.started);
  EXPECT_EQ(start.error, "Permission denied");
  expectNoChildLeft();
}

TEST(SpawnChild, StartsWhenTheParentHasNoStandardInput) {
  // The report pipe may then take descriptor 0; it must not become the child's stdin.
  const int savedStdin = ::dup(0);
  ::close(0);
  TempDir dir;
  const std::string out = dir / "out";
  const ChildStart start =
      spawnChild(ChildSpec{"/bin/sh", {"-c", "ls -l /proc/self/fd > \"$0\"", out}, {}});
  ::dup2(savedStdin, 0);
  ::close(savedStdin);
  ASSERT_TRUE(start.started) << start.error;
  EXPECT_EQ(waitChild(start.pid), 0);
  EXPECT_NE(readFile(out).find("0 -> /dev/null"), std::string::npos) << readFile(out);
}

TEST(WaitChild, SomethingThatIsNoChildCannotBeWaitedFor) {
  EXPECT_FALSE(waitChild(0));
  EXPECT_FALSE(waitChild(-1));
  EXPECT_FALSE(waitChild(1));
}

}  // namespace
}  // namespace zumi
