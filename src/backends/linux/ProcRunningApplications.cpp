// Running applications from /proc.
#include "backends/linux/ProcRunningApplications.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <iterator>
#include <thread>
#include <utility>

#include "backends/linux/ProcEntry.h"

namespace zumi {

namespace {

std::optional<std::string> readWhole(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buffer[16384];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      ::close(fd);
      if (count < 0) return std::nullopt;
      return bytes;
    }
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
}

std::optional<std::string> linkTarget(const std::string& path) {
  char buffer[PATH_MAX];
  const ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return std::nullopt;
  return std::string(buffer, static_cast<std::size_t>(length));
}

std::optional<ProcStat> readStat(const std::string& entry) {
  const std::optional<std::string> text = readWhole(entry + "/stat");
  if (!text) return std::nullopt;
  return parseProcStat(*text);
}

// The newest process's id as the kernel reports it; absent where it cannot be read.
std::optional<int> newestProcess(const std::string& procRoot) {
  const std::optional<std::string> loadavg = readWhole(procRoot + "/loadavg");
  return loadavg ? newestProcessId(*loadavg) : std::nullopt;
}

// Whether the kernel handed `pid` out after `previous`, up to and including `newest`: pids are
// handed out in increasing order and wrap around to the low ones.
bool handedOutBetween(int pid, int previous, int newest) {
  if (previous <= newest) return previous < pid && pid <= newest;
  return previous < pid || pid <= newest;
}

std::vector<int> processIds(const std::string& procRoot) {
  std::vector<int> pids;
  DIR* directory = ::opendir(procRoot.c_str());
  if (directory == nullptr) return pids;
  while (const dirent* entry = ::readdir(directory)) {
    if (const std::optional<int> pid = processIdFromName(entry->d_name)) pids.push_back(*pid);
  }
  ::closedir(directory);
  std::sort(pids.begin(), pids.end());
  return pids;
}

}  // namespace

ProcApplication::ProcApplication(std::string procRoot, int pid, std::uint64_t startTime,
                                 std::string bundle)
    : procRoot_(std::move(procRoot)),
      pid_(pid),
      startTime_(startTime),
      bundle_(std::move(bundle)) {}

bool ProcApplication::isTerminated() {
  const std::optional<ProcStat> stat = readStat(procRoot_ + "/" + std::to_string(pid_));
  return !stat || hasEnded(*stat) || stat->startTime != startTime_;
}

ProcApplicationList::ProcApplicationList(Bundles& bundles, std::string procRoot, Clock clock)
    : finder_(bundles),
      procRoot_(std::move(procRoot)),
      clock_(std::move(clock)),
      user_(::getuid()) {}

std::optional<ProcApplicationList::Seen> ProcApplicationList::look(int pid) {
  const std::string entry = procRoot_ + "/" + std::to_string(pid);
  // The cheap questions first: most processes are not an application's, the executable's answer
  // is remembered, and the kernel composes a stat file only when it is read. Other users'
  // executables are mostly not even readable.
  const std::optional<std::string> target = linkTarget(entry + "/exe");
  if (!target) return Seen{};  // kernel threads have no executable
  const std::optional<std::string> bundle = finder_.bundleOf(withoutDeletedMark(*target));
  if (!bundle) return Seen{};
  struct stat owner {};
  if (::stat(entry.c_str(), &owner) != 0) return std::nullopt;  // gone already
  if (owner.st_uid != user_) return Seen{};
  const std::optional<ProcStat> stat = readStat(entry);
  if (!stat || hasEnded(*stat)) return std::nullopt;
  const std::optional<std::string> commandLine = readWhole(entry + "/cmdline");
  if (!commandLine) return std::nullopt;
  if (isHelperProcess(nulSeparated(*commandLine))) return Seen{};
  const std::optional<std::string> environment = readWhole(entry + "/environ");
  if (environment && runsAsNode(nulSeparated(*environment))) return Seen{};
  return Seen{true, stat->startTime, *target, *bundle};
}

bool ProcApplicationList::stillHolds(int pid, const Seen& seen) {
  const std::string entry = procRoot_ + "/" + std::to_string(pid);
  const std::optional<ProcStat> stat = readStat(entry);
  if (!stat || hasEnded(*stat) || stat->startTime != seen.startTime) return false;
  return linkTarget(entry + "/exe") == seen.executable;
}

std::vector<std::shared_ptr<RunningApplication>> ProcApplicationList::list() {
  const auto now = clock_();
  bool full = !lastFullWalk_ || now - *lastFullWalk_ >= kFullWalkSec || now < *lastFullWalk_;
  // Read before the listing, so that a process starting during it shows next time.
  const std::optional<int> newest = newestProcess(procRoot_);
  // While no process has started, the pids are those remembered, and /proc is not listed.
  const bool noneStarted = !full && complete_ && newest && newest == newest_;
  std::vector<int> pids;
  if (noneStarted) {
    pids.reserve(seen_.size());
    for (const auto& entry : seen_) pids.push_back(entry.first);
  } else {
    pids = processIds(procRoot_);
  }
  const std::optional<int> previous = std::exchange(newest_, newest);
  complete_ = true;
  if (!full && previous && newest && previous != newest) {
    // A pid handed out since the last listing names another process than the one judged
    // under it (the pids wrapped), or one created while that listing ran, which may have
    // execed since: "not an application" is asked again.
    std::erase_if(seen_, [&](const auto& entry) {
      return !entry.second.application && handedOutBetween(entry.first, *previous, *newest);
    });
  }
  if (!full) {
    // Keep what is known of the pids still listed; an application that is gone or no longer
    // holds sends the listing back to a full walk.
    for (auto it = seen_.begin(); it != seen_.end();) {
      const bool listed = std::binary_search(pids.begin(), pids.end(), it->first);
      if (it->second.application && (!listed || !stillHolds(it->first, it->second))) {
        full = true;
        break;
      }
      it = listed ? std::next(it) : seen_.erase(it);
    }
  }
  if (full) {
    seen_.clear();
    lastFullWalk_ = now;
    if (noneStarted) pids = processIds(procRoot_);
  }
  std::vector<std::shared_ptr<RunningApplication>> applications;
  for (const int pid : pids) {
    auto it = seen_.find(pid);
    if (it == seen_.end()) {
      std::optional<Seen> fresh = look(pid);
      if (!fresh) {  // vanished or ending while it was read: asked again next time
        complete_ = false;
        continue;
      }
      it = seen_.emplace(pid, std::move(*fresh)).first;
    }
    if (!it->second.application) continue;
    applications.push_back(
        std::make_shared<ProcApplication>(procRoot_, pid, it->second.startTime, it->second.bundle));
  }
  if (full) finder_.endListing();
  return applications;
}

std::vector<std::shared_ptr<RunningApplication>> ProcApplicationList::listAfresh() {
  lastFullWalk_.reset();
  return list();
}

std::vector<std::shared_ptr<RunningApplication>> runningApplications(Bundles& bundles,
                                                                     const std::string& procRoot) {
  return ProcApplicationList(bundles, procRoot).list();
}

}  // namespace zumi
