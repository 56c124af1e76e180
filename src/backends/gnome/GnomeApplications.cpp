// Running applications whose windows are the ones the GNOME Shell extension lists.
#include "backends/gnome/GnomeApplications.h"

#include <algorithm>
#include <chrono>

namespace zumi {

// Adds window state to a process found elsewhere: identity, path and termination come from the
// wrapped process, while focus and hiding are worked out from the shell's window list. Each
// question asks for the list again, so the answer can change between two calls in one method. A
// failed read counts as no windows, which makes the process neither active nor hidden. The
// accessibility object is held by reference and must outlive the application.
GnomeApplication::GnomeApplication(std::shared_ptr<RunningApplication> process,
                                   GnomeAccessibility& accessibility)
    : process_(std::move(process)), accessibility_(accessibility) {}

std::vector<LayerWindow> GnomeApplication::windows() {
  auto [code, found] = accessibility_.windowsOf(process_->pid());
  return code == kAXSuccess ? std::move(found) : std::vector<LayerWindow>{};
}

bool GnomeApplication::ownsFocusedWindow() {
  const std::vector<LayerWindow> mine = windows();
  return std::any_of(mine.begin(), mine.end(),
                     [](const LayerWindow& window) { return window.active && !window.minimized; });
}

bool GnomeApplication::isActive() {
  return !isTerminated() && ownsFocusedWindow();
}

bool GnomeApplication::isHidden() {
  if (isTerminated()) return false;
  const std::vector<LayerWindow> mine = windows();
  // all_of is true for an empty range, so without the first test a process with no windows would
  // count as hidden.
  return !mine.empty() && std::all_of(mine.begin(), mine.end(),
                                      [](const LayerWindow& window) { return window.minimized; });
}

bool GnomeApplication::activate() {
  if (isTerminated() || windows().empty()) return false;
  // The list changes only when the shell says so, so the wait is for its word, not a poll.
  const auto settled = std::chrono::steady_clock::now() + std::chrono::duration<double>(kSettleSec);
  // A change may concern another window, so the focus is tested again after each one and only the
  // time left is waited: after a change at 0.05 s, 0.15 s remain.
  while (!ownsFocusedWindow()) {
    const double left =
        std::chrono::duration<double>(settled - std::chrono::steady_clock::now()).count();
    if (left <= 0 || !accessibility_.waitForChange(left)) break;
  }
  if (ownsFocusedWindow()) return true;
  const std::vector<LayerWindow> mine = windows();
  if (mine.empty()) return false;
  const AXElement window = GnomeAccessibility::windowElement(mine.front().id);
  // The un-minimise request goes out before the raise; if it is refused, no raise is sent.
  if (mine.front().minimized && accessibility_.setMinimizedFalse(window) != kAXSuccess) {
    return false;
  }
  return accessibility_.performRaise(window) == kAXSuccess;
}

bool GnomeApplication::unhide() {
  if (isTerminated()) return false;
  const std::vector<LayerWindow> mine = windows();
  if (mine.empty()) return false;
  if (std::all_of(mine.begin(), mine.end(),
                  [](const LayerWindow& window) { return window.minimized; })) {
    // The result is dropped, since true from unhide says that the application has windows, not
    // that one was restored.
    activate();
  }
  return true;
}

std::vector<std::shared_ptr<RunningApplication>> onGnome(
    std::vector<std::shared_ptr<RunningApplication>> processes, GnomeAccessibility& accessibility) {
  std::vector<std::shared_ptr<RunningApplication>> applications;
  applications.reserve(processes.size());
  for (auto& process : processes) {
    applications.push_back(std::make_shared<GnomeApplication>(std::move(process), accessibility));
  }
  return applications;
}

}  // namespace zumi
