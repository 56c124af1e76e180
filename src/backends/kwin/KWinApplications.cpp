// Running applications whose windows are the ones KWin reports.
#include "backends/kwin/KWinApplications.h"

#include <algorithm>
#include <chrono>

namespace zumi {

namespace {

// Puts KWin's window state on top of listed processes: pid, path and termination come from the
// wrapped process, the rest from its windows. Each question reads the windows again through
// KWinAccessibility, which is held by reference and must outlive these objects. unhide relies on
// activate, which waits briefly before it raises anything.
bool minimized(const LayerWindow& window) {
  return window.minimized;
}

}  // namespace

KWinApplication::KWinApplication(std::shared_ptr<RunningApplication> process,
                                 KWinAccessibility& accessibility)
    : process_(std::move(process)), accessibility_(accessibility) {}

// A layer failure looks the same as having no windows, so the application then counts as neither
// active nor hidden.
std::vector<LayerWindow> KWinApplication::windows() {
  auto [code, found] = accessibility_.windowsOf(process_->pid());
  return code == kAXSuccess ? std::move(found) : std::vector<LayerWindow>{};
}

bool KWinApplication::ownsActiveWindow() {
  const std::vector<LayerWindow> mine = windows();
  return std::any_of(mine.begin(), mine.end(),
                     [](const LayerWindow& window) { return window.active && !window.minimized; });
}

bool KWinApplication::isActive() {
  return !isTerminated() && ownsActiveWindow();
}

bool KWinApplication::isHidden() {
  if (isTerminated()) return false;
  const std::vector<LayerWindow> mine = windows();
  // all_of is true for an empty list, so without the first check an application with no windows
  // would count as hidden.
  return !mine.empty() && std::all_of(mine.begin(), mine.end(), minimized);
}

bool KWinApplication::activate() {
  if (isTerminated() || windows().empty()) return false;
  const auto settled = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(kSettleSec));
  // Each change wakes the loop to look again, with only the remaining time to wait: a change after
  // 0.05 s leaves 0.15 s.
  while (!ownsActiveWindow()) {
    const std::chrono::duration<double> left = settled - std::chrono::steady_clock::now();
    if (left.count() <= 0 || !accessibility_.layer().waitForChange(left.count())) break;
  }
  if (ownsActiveWindow()) return true;
  // Read anew, since windows may have closed or changed order during the wait.
  const std::vector<LayerWindow> mine = windows();
  if (mine.empty()) return false;
  const AXElement window = KWinAccessibility::windowElement(mine.front().id);
  if (mine.front().minimized && accessibility_.setMinimizedFalse(window) != kAXSuccess)
    return false;
  return accessibility_.performRaise(window) == kAXSuccess;
}

bool KWinApplication::unhide() {
  if (isTerminated()) return false;
  const std::vector<LayerWindow> mine = windows();
  if (mine.empty()) return false;
  // The result of activate is dropped; true only says that there are windows.
  if (std::all_of(mine.begin(), mine.end(), minimized)) activate();
  return true;
}

std::vector<std::shared_ptr<RunningApplication>> onKWin(
    std::vector<std::shared_ptr<RunningApplication>> processes, KWinAccessibility& accessibility) {
  std::vector<std::shared_ptr<RunningApplication>> applications;
  applications.reserve(processes.size());
  for (auto& process : processes)
    applications.push_back(std::make_shared<KWinApplication>(std::move(process), accessibility));
  return applications;
}

}  // namespace zumi
