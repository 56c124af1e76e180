// Running applications from /proc: the processes; their windows are the window layer's.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/linux/BundleFinder.h"
#include "platform/Bundles.h"
#include "platform/Workspace.h"

namespace zumi {

// One of this user's processes whose executable is the executable of an application bundle. It
// knows nothing of windows: it is never active or hidden, and unhiding and activating it do
// nothing; the window layer's applications wrap it for that.
class ProcApplication final : public RunningApplication {
 public:
  ProcApplication(std::string procRoot, int pid, std::uint64_t startTime, std::string bundle);

  // The /proc entry is gone, the process is a zombie, or the pid now names a later process.
  bool isTerminated() override;
  std::optional<std::string> bundlePath() override { return bundle_; }
  int pid() override { return pid_; }
  bool unhide() override { return false; }
  bool activate() override { return false; }
  bool isActive() override { return false; }
  bool isHidden() override { return false; }

 private:
  std::string procRoot_;
  int pid_;
  std::uint64_t startTime_;
  std::string bundle_;
};

// Lists the running applications again and again, cheaply. A process's answer is remembered
// while its pid stays listed: an application's is checked each time (still running, same start
// time, same executable), any other process's is trusted. Every kFullWalkSec, and whenever a
// remembered application is gone, every process is looked at afresh, so that a process that
// turned into an application by exec is found at the latest then. Which executables belong to
// which bundle is remembered between full walks as well. While the kernel's newest process id
// (/proc/loadavg) stays the same, no process has started, and /proc is not even listed; when it
// moved, every pid handed out since the last listing is looked at afresh.
class ProcApplicationList {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::seconds kFullWalkSec{30};

  explicit ProcApplicationList(Bundles& bundles, std::string procRoot = "/proc",
                               Clock clock = std::chrono::steady_clock::now);

  // As runningApplications below.
  std::vector<std::shared_ptr<RunningApplication>> list();
  // The same from a full walk, whenever the last one was.
  std::vector<std::shared_ptr<RunningApplication>> listAfresh();

 private:
  struct Seen {
    bool application = false;
    std::uint64_t startTime = 0;  // of an application
    std::string executable;       // the exe link's target, of an application
    std::string bundle;
  };

  std::optional<Seen> look(int pid);
  bool stillHolds(int pid, const Seen& seen);

  BundleFinder finder_;
  std::string procRoot_;
  Clock clock_;
  uid_t user_;
  std::map<int, Seen> seen_;
  std::optional<std::chrono::steady_clock::time_point> lastFullWalk_;
  std::optional<int> newest_;  // the newest process at the last listing
  bool complete_ = false;      // every listed pid had its answer at the last listing
};

// The running applications in process id order: the processes of this user under `procRoot`
// whose executable lies in a directory that `bundles` recognises (the nearest one above it) and
// is that bundle's executable; helper processes ("--type=" arguments) and processes that run
// the executable as Node.js are left out. Entries that vanish while they are read are skipped.
std::vector<std::shared_ptr<RunningApplication>> runningApplications(
    Bundles& bundles, const std::string& procRoot = "/proc");

}  // namespace zumi
