// Fuzz target "registry": the input becomes a storage directory (records, hidden and backup
// files, directories, links, FIFOs, a never-ending device), then the registry reader reads it
// with the real file service. It must return exactly the live records, in whatever listing order,
// without blocking, and leave every entry as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "DirectoryPlan.h"
#include "DirectorySnapshot.h"
#include "FuzzCheck.h"
#include "ScratchDirectory.h"
#include "backends/posix/PosixFiles.h"
#include "protocol/Decode.h"
#include "protocol/WindowRegistry.h"

namespace zumi::fuzz {
namespace {

// The reader's "now": seed records carry times a few seconds before it.
constexpr double kNowMs = 1.7e12;

// The reader's clock, standing at kNowMs.
class FixedClock final : public Clock {
 public:
  double nowMs() const override { return kNowMs; }
};

// What the reader gives at kNowMs when it has kept nothing from an earlier read.
std::vector<WindowEntry> freshRead(Files& files, Processes& processes, const std::string& storage) {
  RegistryCache nothingKept;
  return readWindows(files, processes, storage, FixedClock(), nothingKept);
}

// Liveness by a fixed rule, so that the outcome depends on the input alone: multiples of 5 are
// dead. Asking about a pid below 1 (a process group for kill) is itself a fault.
class RuleProcesses final : public Processes {
 public:
  static bool rule(int pid) { return pid % 5 != 0; }
  bool isAlive(int pid) override {
    check(pid >= 1, "liveness is never asked for a pid below 1");
    return rule(pid);
  }
  int ownPid() override { return 1; }
  std::vector<std::string> environment() override { return {}; }
  ChildStart start(const ChildSpec&, std::function<void(int)>) override {
    return ChildStart{false, 0, "no children while fuzzing"};
  }
};

bool registryName(const std::string& name) {
  return name.front() != '.' && name.size() > 5 && name.ends_with(".json");
}

// The records the reader must return, worked out entry by entry from the plan: a registry name,
// a readable regular file behind it (links followed), a record that decodes, a pid of at least 1,
// fresh at kNowMs and alive by the rule.
std::vector<WindowEntry> expectedWindows(const std::string& directory,
                                         const std::vector<PlannedEntry>& plan) {
  std::vector<WindowEntry> windows;
  for (const PlannedEntry& entry : plan) {
    if (!registryName(entry.name)) continue;
    const std::string path = directory + "/" + entry.name;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    if (::access(path.c_str(), R_OK) != 0) continue;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    auto record = decodeWindowEntry(bytes.str());
    if (!record || record->pid < 1) continue;
    const double age = kNowMs - record->time;
    if (age < 0 || age >= kFreshnessMs || !RuleProcesses::rule(record->pid)) continue;
    windows.push_back(std::move(*record));
  }
  return windows;
}

// The same records, each as often, in any order.
bool sameRecords(std::vector<WindowEntry> actual, const std::vector<WindowEntry>& expected) {
  if (actual.size() != expected.size()) return false;
  for (const WindowEntry& record : expected) {
    auto it = std::find(actual.begin(), actual.end(), record);
    if (it == actual.end()) return false;
    actual.erase(it);
  }
  return true;
}

void run(std::string_view input) {
  static ScratchDirectory scratch;
  const std::string storage = scratch.fresh("storage");
  const std::string outside = scratch.fresh("outside");
  const std::vector<PlannedEntry> plan = planEntries(input);
  if (!createEntries(storage, outside, plan)) return;

  const auto before = snapshot(storage);
  const auto beforeOutside = snapshot(outside);
  PosixFiles files;
  RuleProcesses processes;
  const std::vector<WindowEntry> windows = freshRead(files, processes, storage);

  for (const WindowEntry& window : windows) {
    check(window.pid >= 1, "every returned record has a pid of at least 1");
    const double age = kNowMs - window.time;
    check(age >= 0 && age < kFreshnessMs, "every returned record is fresh");
  }
  check(sameRecords(windows, expectedWindows(storage, plan)),
        "the reader returns exactly the live records");
  check(snapshot(storage) == before, "reading changes nothing in the storage directory");
  check(snapshot(outside) == beforeOutside, "reading changes nothing behind the links");
  check(freshRead(files, processes, storage + "/absent").empty(),
        "a missing directory gives no records");
}

}  // namespace
}  // namespace zumi::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zumi::fuzz::run(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
