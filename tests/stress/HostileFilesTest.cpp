// Entries named like records that must not stall the tick: a 100 MB file, FIFOs with and without
// a writer, a link to a device that never ends. Each read runs in a child that is killed if it
// blocks; the live record beside them is still found.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "BackgroundProcess.h"
#include "backends/posix/PosixClock.h"
#include "backends/posix/PosixFiles.h"
#include "backends/posix/PosixProcesses.h"
#include "fakes/FreshRead.h"
#include "fakes/RegistryFiles.h"
#include "fakes/TempDir.h"
#include "protocol/WindowRegistry.h"

namespace zumi::stress {
namespace {

// Generous: a reader that returns at all returns in far less.
constexpr unsigned kBlockedAfterSeconds = 30;

class HostileFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    storage.write("live.json", fake::windowRecord("live", pid, now - 1000, {{"/p/a", "a"}}).dump());
  }
  // The ids readWindows returns, space-separated, computed in a child; absent when it blocked.
  std::optional<std::string> idsRead() {
    return runBounded(
        [this] {
          PosixFiles files;
          PosixProcesses processes;
          std::string ids;
          for (const WindowEntry& window : fake::freshRead(files, processes, storage.path(), now)) {
            ids += (ids.empty() ? "" : " ") + window.id;
          }
          return ids;
        },
        kBlockedAfterSeconds);
  }

  fake::TempDir storage;
  int pid = ::getpid();
  double now = PosixClock().nowMs();
};

TEST_F(HostileFiles, HundredMegabyteRecordIsSkippedWithoutBeingRead) {
  // A valid record padded with 100 MB of whitespace: still valid JSON, so only the size cap
  // can keep it out.
  const std::string record = fake::windowRecord("big", pid, now - 1000, {{"/p/b", "b"}}).dump();
  {
    const int fd = ::open(storage.file("big.json").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, record.data(), record.size()), static_cast<ssize_t>(record.size()));
    const std::string spaces(1 << 20, ' ');
    for (int megabyte = 0; megabyte < 100; ++megabyte) {
      ASSERT_EQ(::write(fd, spaces.data(), spaces.size()), static_cast<ssize_t>(spaces.size()));
    }
    ASSERT_EQ(::close(fd), 0);
  }
  // The child reports the ids and how far its peak memory rose while reading.
  const auto result = runBounded(
      [this] {
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        PosixFiles files;
        PosixProcesses processes;
        std::string ids;
        for (const WindowEntry& window : fake::freshRead(files, processes, storage.path(), now)) {
          ids += window.id + " ";
        }
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        const long grewMb = (after.ru_maxrss - before.ru_maxrss) / 1024;
        return ids + (grewMb < 50 ? "memory-ok" : "memory-grew-" + std::to_string(grewMb) + "MB");
      },
      kBlockedAfterSeconds);
  ASSERT_TRUE(result.has_value()) << "the reader blocked or crashed";
  EXPECT_EQ(*result, "live memory-ok");
}

TEST_F(HostileFiles, FifoWithoutWriterDoesNotBlock) {
  ASSERT_EQ(::mkfifo(storage.file("pipe.json").c_str(), 0600), 0);
  EXPECT_EQ(idsRead(), "live");
}

TEST_F(HostileFiles, FifoHeldOpenByWriterDoesNotBlock) {
  ASSERT_EQ(::mkfifo(storage.file("pipe.json").c_str(), 0600), 0);
  // Opened for reading and writing, so it has a writer that never writes nor closes.
  const int fd = ::open(storage.file("pipe.json").c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(idsRead(), "live");
  ::close(fd);
}

TEST_F(HostileFiles, LinksToFifoAndEndlessDeviceDoNotBlock) {
  ASSERT_EQ(::mkfifo(storage.file(".pipe").c_str(), 0600), 0);
  ASSERT_EQ(::symlink(".pipe", storage.file("to-pipe.json").c_str()), 0);
  ASSERT_EQ(::symlink("/dev/zero", storage.file("zero.json").c_str()), 0);
  EXPECT_EQ(idsRead(), "live");
}

}  // namespace
}  // namespace zumi::stress
