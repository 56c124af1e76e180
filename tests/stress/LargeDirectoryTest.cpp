// The registry reader on a storage directory of 10 000 entries, most of them not records.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <set>
#include <string>

#include "backends/posix/PosixClock.h"
#include "backends/posix/PosixFiles.h"
#include "backends/posix/PosixProcesses.h"
#include "fakes/FreshRead.h"
#include "fakes/RegistryFiles.h"
#include "fakes/TempDir.h"
#include "protocol/WindowRegistry.h"

namespace zumi::stress {
namespace {

// Creates ten entries for each of 1000 numbers, reads the directory once and compares the ids
// found with those noted while writing. Only the "live-" files should come back; the rest each
// have a name, type, age or content that rules them out. The elapsed time is printed but not
// checked.
TEST(LargeDirectory, TenThousandEntriesYieldTheLiveRecords) {
  fake::TempDir storage;
  PosixClock clock;
  const double now = clock.nowMs();
  const int pid = ::getpid();
  // Recent and with a running pid, so if a file with one of the unsuitable names below were read
  // as a record, the id "x" would show up in the result.
  const std::string record = fake::windowRecord("x", pid, now - 1000, {{"/p/x", "x"}}).dump();
  // 100 entries of each of 100 kinds would be dull; ten kinds of 1000 entries each.
  std::set<std::string> live;
  for (int n = 0; n < 1000; ++n) {
    const std::string i = std::to_string(n);
    storage.write("note-" + i + ".txt", "text");
    storage.write(".hidden-" + i + ".json", record);
    storage.write("backup-" + i + ".json.bak", record);
    storage.write("upper-" + i + ".JSON", record);
    // Cut off inside the id string, so neither the string nor the object is closed.
    storage.write("broken-" + i + ".json", "{\"id\": \"broken-" + i);
    // Same running pid as the live records but 40 seconds old instead of one.
    storage.write("stale-" + i + ".json",
                  fake::windowRecord("stale-" + i, pid, now - 40000, {}).dump());
    storage.write("empty-" + i + ".json", "");
    storage.write("array-" + i + ".json", "[1, 2, 3]");
    ASSERT_EQ(::mkdir(storage.file("dir-" + i + ".json").c_str(), 0700), 0);
    // True for 0, 10, up to 990: 100 live records, and 900 empty objects in the other branch.
    if (n % 10 == 0) {
      storage.write("live-" + i + ".json",
                    fake::windowRecord("live-" + i, pid, now - 1000, {{"/p/" + i, i}}).dump());
      live.insert("live-" + i);
    } else {
      storage.write("other-" + i + ".json", "{}");
    }
  }

  PosixFiles files;
  PosixProcesses processes;
  const auto start = std::chrono::steady_clock::now();
  // Passing the time taken before the files were written keeps a slow setup from ageing the live
  // records.
  const std::vector<WindowEntry> windows = fake::freshRead(files, processes, storage.path(), now);
  const auto elapsed = std::chrono::steady_clock::now() - start;

  std::set<std::string> ids;
  for (const WindowEntry& window : windows) ids.insert(window.id);
  // The set would hide an id returned twice; the vector's size does not.
  EXPECT_EQ(windows.size(), live.size());
  EXPECT_EQ(ids, live);
  std::cout << "[ stress   ] readWindows over 10000 entries took "
            << std::chrono::duration<double, std::milli>(elapsed).count() << " ms\n";
}

}  // namespace
}  // namespace zumi::stress
