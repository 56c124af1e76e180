// Running applications from /proc, activated and inspected through their windows.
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
#include "backends/x11/EwmhDesktop.h"
#include "backends/x11/X11Accessibility.h"
#include "platform/Bundles.h"
#include "platform/Workspace.h"

namespace zumi {

// One of this user's processes whose executable is the executable of an application bundle.
class ProcApplication final : public RunningApplication {
 public:
  // How long activate waits for the application to activate a window of its own first.
  static constexpr double kSettleSec = 0.2;

  // Calls on the desktop wait as long as the messaging timeout of the application's element.
  ProcApplication(std::string procRoot, int pid, std::uint64_t startTime, std::string bundle,
                  X11Accessibility& accessibility);

  // The /proc entry is gone, the process is a zombie, or the pid now names a later process.
  bool isTerminated() override;
  std::optional<std::string> bundlePath() override { return bundle_; }
  int pid() override { return pid_; }
  // When every window of the application is minimised, activates the top one. True when the
  // application has windows.
  bool unhide() override;
  // Activates the application's window at the top of the stack, unless one of its windows is
  // active (and not minimised) already or becomes so within kSettleSec (the application may be
  // activating a window itself, and the older top window must not take the focus back). True when a
  // window of it is active or a request was sent.
  bool activate() override;
  // The active window is one of its windows, and not a minimised one.
  bool isActive() override;
  // It has windows and every one is minimised.
  bool isHidden() override;

 private:
  Deadline deadline() const;
  std::vector<ClientWindow> windows();
  bool ownsActiveWindow();

  std::string procRoot_;
  int pid_;
  std::uint64_t startTime_;
  std::string bundle_;
  X11Accessibility& accessibility_;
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

  ProcApplicationList(Bundles& bundles, X11Accessibility& accessibility,
                      std::string procRoot = "/proc", Clock clock = std::chrono::steady_clock::now);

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
  X11Accessibility& accessibility_;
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
    Bundles& bundles, X11Accessibility& accessibility, const std::string& procRoot = "/proc");

}  // namespace zumi
