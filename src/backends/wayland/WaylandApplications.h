// Running applications whose windows are the compositor's toplevels.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/wayland/WaylandAccessibility.h"
#include "platform/Workspace.h"

namespace zumi {

// A running process (as the process listing found it) whose windows, activation and hidden
// state come from the Wayland toplevels of its application.
class WaylandApplication final : public RunningApplication {
 public:
  // How long activate waits for the application to activate a window of its own first.
  static constexpr double kSettleSec = 0.2;

  WaylandApplication(std::shared_ptr<RunningApplication> process,
                     WaylandAccessibility& accessibility);

  bool isTerminated() override { return process_->isTerminated(); }
  std::optional<std::string> bundlePath() override { return process_->bundlePath(); }
  int pid() override { return process_->pid(); }
  // When every window of the application is minimised, activates the first one. True when the
  // application has windows.
  bool unhide() override;
  // Activates the application's most recently active window, un-minimising it first, unless
  // one of its windows is activated (and not minimised) already or becomes so within
  // kSettleSec. True when a window of it is active or the requests were sent.
  bool activate() override;
  // The activated toplevel is one of its windows, and not a minimised one.
  bool isActive() override;
  // It has windows and every one is minimised.
  bool isHidden() override;

 private:
  std::vector<Toplevel> windows();
  bool ownsActiveWindow();

  std::shared_ptr<RunningApplication> process_;
  WaylandAccessibility& accessibility_;
};

// The same processes, their windows read from the compositor.
std::vector<std::shared_ptr<RunningApplication>> onWayland(
    std::vector<std::shared_ptr<RunningApplication>> processes,
    WaylandAccessibility& accessibility);

}  // namespace zumi
