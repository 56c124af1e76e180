// Running applications whose windows are the ones the GNOME Shell extension lists.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/gnome/GnomeAccessibility.h"
#include "platform/Workspace.h"

namespace zumi {

// A running process (as the process listing found it) whose windows, activation and hidden
// state come from the shell's list of the editor's windows.
class GnomeApplication final : public RunningApplication {
 public:
  // How long activate waits for the application to activate a window of its own first.
  static constexpr double kSettleSec = 0.2;

  GnomeApplication(std::shared_ptr<RunningApplication> process, GnomeAccessibility& accessibility);

  bool isTerminated() override { return process_->isTerminated(); }
  std::optional<std::string> bundlePath() override { return process_->bundlePath(); }
  int pid() override { return process_->pid(); }
  // When every window of the application is minimised, activates the front one. True when the
  // application has windows.
  bool unhide() override;
  // Activates the application's front window, un-minimising it first, unless one of its
  // windows has the focus (and is not minimised) already or gets it within kSettleSec. True
  // when a window of it has the focus or the requests were sent.
  bool activate() override;
  bool isActive() override;
  bool isHidden() override;

 private:
  std::vector<LayerWindow> windows();
  bool ownsFocusedWindow();

  std::shared_ptr<RunningApplication> process_;
  GnomeAccessibility& accessibility_;
};

// The same processes, their windows read from the shell.
std::vector<std::shared_ptr<RunningApplication>> onGnome(
    std::vector<std::shared_ptr<RunningApplication>> processes, GnomeAccessibility& accessibility);

}  // namespace zumi
