// Running applications from /proc, activated and inspected through their windows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bundles.h"
#include "platform/Workspace.h"
#include "platform/linux/BundleFinder.h"
#include "platform/x11/EwmhDesktop.h"
#include "platform/x11/X11Accessibility.h"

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

// Lists the running applications again and again, remembering which executables belong to which
// bundle in between.
class ProcApplicationList {
 public:
  ProcApplicationList(Bundles& bundles, X11Accessibility& accessibility,
                      std::string procRoot = "/proc");

  // As runningApplications below.
  std::vector<std::shared_ptr<RunningApplication>> list();

 private:
  BundleFinder finder_;
  X11Accessibility& accessibility_;
  std::string procRoot_;
};

// The running applications in process id order: the processes of this user under `procRoot`
// whose executable lies in a directory that `bundles` recognises (the nearest one above it) and
// is that bundle's executable; helper processes ("--type=" arguments) and processes that run
// the executable as Node.js are left out. Entries that vanish while they are read are skipped.
std::vector<std::shared_ptr<RunningApplication>> runningApplications(
    Bundles& bundles, X11Accessibility& accessibility, const std::string& procRoot = "/proc");

}  // namespace zumi
