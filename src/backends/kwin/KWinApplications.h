// Running applications whose windows are the ones KWin reports.
#pragma once

#include <memory>
#include <vector>

#include "backends/kwin/KWinAccessibility.h"
#include "platform/Workspace.h"

namespace zumi {

// A running process (as the process listing found it) whose windows, activation and hidden
// state come from the KWin window layer.
class KWinApplication final : public RunningApplication {
 public:
  // How long activate waits for the application to activate a window of its own first.
  static constexpr double kSettleSec = 0.2;

  KWinApplication(std::shared_ptr<RunningApplication> process, KWinAccessibility& accessibility);

  bool isTerminated() override { return process_->isTerminated(); }
  std::optional<std::string> bundlePath() override { return process_->bundlePath(); }
  int pid() override { return process_->pid(); }
  // When every window of the application is minimised, activates the first one. True when the
  // application has windows.
  bool unhide() override;
  // Activates the application's most recently active window, un-minimising it first, unless
  // one of its windows is active (and not minimised) already or becomes so within kSettleSec.
  bool activate() override;
  bool isActive() override;
  // It has windows and every one is minimised.
  bool isHidden() override;

 private:
  std::vector<LayerWindow> windows();
  bool ownsActiveWindow();

  std::shared_ptr<RunningApplication> process_;
  KWinAccessibility& accessibility_;
};

// The same processes, their windows read from KWin.
std::vector<std::shared_ptr<RunningApplication>> onKWin(
    std::vector<std::shared_ptr<RunningApplication>> processes, KWinAccessibility& accessibility);

}  // namespace zumi
