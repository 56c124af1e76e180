// Registry files of hostile sizes beside live records that a writer rewrites all the time, as the
// catalog does: ten files far over the size a record may have and ten just under it, with
// content that does not decode. Every read must stay within its budget and find every live
// record, also those rewritten while it read.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <set>
#include <string>

#include "BackgroundProcess.h"
#include "backends/posix/PosixClock.h"
#include "backends/posix/PosixFiles.h"
#include "backends/posix/PosixProcesses.h"
#include "fakes/RegistryFiles.h"
#include "fakes/TempDir.h"
#include "fakes/WatchedFiles.h"
#include "protocol/WindowRegistry.h"

namespace zumi::stress {
namespace {

constexpr int kLive = 12;
constexpr int kReads = 10;

std::string liveId(int n) {
  return "live-" + std::to_string(n);
}

// The writer: every live record again, dated now, round after round until told to stop.
int rewriteLiveRecords(const std::string& directory, int pid, SharedState& shared) {
  PosixFiles files;
  PosixClock clock;
  while (!shared.stop) {
    for (int n = 0; n < kLive; ++n) {
      const std::string record =
          fake::windowRecord(liveId(n), pid, clock.nowMs(), {{"/p/" + liveId(n), liveId(n)}})
              .dump();
      if (!files.writeAtomic(directory + "/" + liveId(n) + ".json", record).ok()) return 1;
      ++shared.writes;
    }
  }
  return 0;
}

TEST(HostileSizes, EveryReadStaysWithinItsBudgetAndFindsEveryLiveRecord) {
  fake::TempDir storage;
  const int pid = ::getpid();
  for (int n = 0; n < 10; ++n) {
    // Sixteen megabytes each, without taking the disk space.
    const int fd = ::open(storage.file("huge-" + std::to_string(n) + ".json").c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 16 << 20), 0);
    ::close(fd);
    storage.write("large-" + std::to_string(n) + ".json",
                  "{" + std::string(kMaxRecordBytes - 1, 'x'));
  }
  const std::string directory = storage.path();
  BackgroundProcess writer(
      [&](SharedState& shared) { return rewriteLiveRecords(directory, pid, shared); });
  while (writer.shared().writes < kLive && writer.running()) ::usleep(1000);

  PosixFiles posix;
  fake::WatchedFiles files(posix);
  PosixProcesses processes;
  PosixClock clock;
  RegistryCache cache;
  std::set<std::string> live;
  for (int n = 0; n < kLive; ++n) live.insert(liveId(n));
  double slowestMs = 0;
  for (int read = 0; read < kReads; ++read) {
    SCOPED_TRACE(read);
    files.bytesRead = 0;
    const auto start = std::chrono::steady_clock::now();
    const std::vector<WindowEntry> windows = readWindows(files, processes, directory, clock, cache);
    slowestMs =
        std::max(slowestMs,
                 std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
    std::set<std::string> ids;
    for (const WindowEntry& window : windows) ids.insert(window.id);
    EXPECT_EQ(ids, live);
    EXPECT_LE(files.bytesRead, kReadBudgetBytes);
  }
  EXPECT_EQ(writer.finish(), 0) << "the writer failed to write";
  std::cout << "[ stress   ] " << kReads << " reads, the slowest " << slowestMs << " ms\n";
}

}  // namespace
}  // namespace zumi::stress
