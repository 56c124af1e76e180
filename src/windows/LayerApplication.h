// Running applications whose windows are a window layer's.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Workspace.h"
#include "windows/LayerAccessibility.h"

namespace zumi {

// A running process (as the process listing found it) whose windows, activation and hidden
// state come from the window layer.
class LayerApplication final : public RunningApplication {
 public:
  // How long activate waits for the application to activate a window of its own first.
  static constexpr double kSettleSec = 0.2;

  // Requests wait as long as the messaging timeout of the application's element.
  LayerApplication(std::shared_ptr<RunningApplication> process, LayerAccessibility& accessibility);

  bool isTerminated() override { return process_->isTerminated(); }
  std::optional<std::string> bundlePath() override { return process_->bundlePath(); }
  int pid() override { return process_->pid(); }
  // When every window of the application is minimised, activates the first one. True when the
  // application has windows.
  bool unhide() override;
  // Activates the application's first window (the top of the stack, or the most recently
  // active), which also un-minimises it, unless one of its windows is active (and not
  // minimised) already or becomes so within kSettleSec: the application may be activating a
  // window itself, and the older window must not take the focus back. True when a window of it
  // is active or the request was sent.
  bool activate() override;
  // The active window is one of its windows, and not a minimised one.
  bool isActive() override;
  // It has windows and every one is minimised.
  bool isHidden() override;

 private:
  std::vector<LayerWindow> windows();
  bool ownsActiveWindow();

  std::shared_ptr<RunningApplication> process_;
  LayerAccessibility& accessibility_;
};

// The same processes, their windows read from the layer.
std::vector<std::shared_ptr<RunningApplication>> withWindows(
    std::vector<std::shared_ptr<RunningApplication>> processes, LayerAccessibility& accessibility);

}  // namespace zumi
