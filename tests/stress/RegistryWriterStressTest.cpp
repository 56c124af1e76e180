// The registry reader against a writer process that replaces the registry files many times a
// second: atomically (a temporary file renamed over the record) and in place with torn writes
// (truncate, then the bytes in pieces). The reader must never crash nor return a damaged record;
// with atomic replacement no live record may go missing either.
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "BackgroundProcess.h"
#include "StressRecords.h"
#include "backends/posix/PosixClock.h"
#include "backends/posix/PosixFiles.h"
#include "backends/posix/PosixProcesses.h"
#include "fakes/FreshRead.h"
#include "fakes/TempDir.h"
#include "protocol/WindowRegistry.h"

namespace zumi::stress {
namespace {

constexpr int kWindows = 8;
// Enough writes that the reader meets the writer mid-write many times. Writes are counted per
// file; replacing a file's content is slow on a journalling file system (it starts writing the
// data back at once), in place slower still.
constexpr std::uint64_t kMinAtomicWrites = 2000;
constexpr std::uint64_t kMinTornWrites = 1000;
// Records are written this long before "now", so that the reader, which takes its time before
// the writer's next write, never sees one from the future.
constexpr double kWrittenAgoMs = 5000;

enum class WriteMode { atomicRename, tornInPlace };

void PrintTo(WriteMode mode, std::ostream* out) {
  *out << (mode == WriteMode::atomicRename ? "atomic rename" : "torn in place");
}

std::string idOf(int n) {
  return "w" + std::to_string(n);
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Atomic: the whole record into "<id>.json.<n>.tmp" (not a registry name), then renamed over
// "<id>.json", as the catalog extension does.
bool replaceAtomically(const std::string& path, const std::string& bytes, std::uint64_t n) {
  const std::string temporary = path + "." + std::to_string(n) + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = writeAll(fd, bytes);
  return ::close(fd) == 0 && written && ::rename(temporary.c_str(), path.c_str()) == 0;
}

// Torn: truncated, then written in three pieces with a yield between them, so that readers find
// the file empty or holding a prefix.
bool rewriteInPlace(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const std::string_view all = bytes;
  const std::size_t third = all.size() / 3;
  bool written = true;
  for (std::string_view piece :
       {all.substr(0, third), all.substr(third, third), all.substr(2 * third)}) {
    written = written && writeAll(fd, piece);
    ::sched_yield();
  }
  return ::close(fd) == 0 && written;
}

// The writer process: rewrites every record round after round until told to stop.
int writeRecords(const std::string& directory, int pid, WriteMode mode, SharedState& shared) {
  PosixClock clock;
  std::uint64_t sequence = 0;
  while (!shared.stop) {
    for (int n = 0; n < kWindows; ++n) {
      const std::string path = directory + "/" + idOf(n) + ".json";
      const std::string bytes =
          stressRecord(idOf(n), pid, clock.nowMs() - kWrittenAgoMs, ++sequence);
      const bool ok = mode == WriteMode::atomicRename ? replaceAtomically(path, bytes, sequence)
                                                      : rewriteInPlace(path, bytes);
      if (!ok) return 1;
      ++shared.writes;
    }
  }
  return 0;
}

struct ReadTally {
  std::uint64_t reads = 0;
  std::uint64_t damaged = 0;     // records that are not one complete write
  std::uint64_t unknown = 0;     // ids never written, or an id twice in one read
  std::uint64_t incomplete = 0;  // reads that returned fewer than all windows
};

class RegistryUnderWriter : public ::testing::TestWithParam<WriteMode> {
 protected:
  ReadTally readWhileWriting(WriteMode mode) {
    const int pid = ::getpid();  // alive for the whole test
    for (int n = 0; n < kWindows; ++n) {
      EXPECT_TRUE(files
                      .writeAtomic(storage.file(idOf(n) + ".json"),
                                   stressRecord(idOf(n), pid, clock.nowMs() - kWrittenAgoMs, 0))
                      .ok());
    }
    const std::string directory = storage.path();
    BackgroundProcess writer(
        [&](SharedState& shared) { return writeRecords(directory, pid, mode, shared); });

    const std::uint64_t minWrites =
        mode == WriteMode::atomicRename ? kMinAtomicWrites : kMinTornWrites;
    ReadTally tally;
    const auto deadline = std::chrono::steady_clock::now() + kRaceDeadline;
    while ((tally.reads < kMinRaceReads || writer.shared().writes < minWrites) &&
           writer.running() && std::chrono::steady_clock::now() < deadline) {
      const std::vector<WindowEntry> windows =
          fake::freshRead(files, processes, directory, clock.nowMs());
      ++tally.reads;
      std::set<std::string> seen;
      for (const WindowEntry& window : windows) {
        if (!intactStressRecord(window)) ++tally.damaged;
        const bool known = window.id.size() == 2 && window.id[0] == 'w' && window.id[1] >= '0' &&
                           window.id[1] < '0' + kWindows;
        if (!known || !seen.insert(window.id).second) ++tally.unknown;
      }
      if (windows.size() < kWindows) ++tally.incomplete;
    }
    const std::uint64_t writes = writer.shared().writes;
    EXPECT_GE(writes, minWrites) << "the writer stopped or got stuck";
    EXPECT_GE(tally.reads, kMinRaceReads) << "the reader got stuck";
    EXPECT_EQ(writer.finish(), 0) << "the writer failed to write";
    std::cout << "[ stress   ] " << tally.reads << " reads against " << writes
              << " writes; reads missing a record: " << tally.incomplete << "\n";
    return tally;
  }

  fake::TempDir storage;
  PosixFiles files;
  PosixProcesses processes;
  PosixClock clock;
};

TEST_P(RegistryUnderWriter, ReturnsOnlyCompleteRecords) {
  const ReadTally tally = readWhileWriting(GetParam());
  EXPECT_EQ(tally.damaged, 0u);
  EXPECT_EQ(tally.unknown, 0u);
  // Renaming replaces a record in one step: every read finds every window.
  if (GetParam() == WriteMode::atomicRename) {
    EXPECT_EQ(tally.incomplete, 0u);
  }
}

std::string modeName(const ::testing::TestParamInfo<WriteMode>& mode) {
  return mode.param == WriteMode::atomicRename ? "AtomicRename" : "TornInPlace";
}

INSTANTIATE_TEST_SUITE_P(Modes, RegistryUnderWriter,
                         ::testing::Values(WriteMode::atomicRename, WriteMode::tornInPlace),
                         modeName);

}  // namespace
}  // namespace zumi::stress
