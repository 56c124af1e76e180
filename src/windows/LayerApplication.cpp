// Running applications whose windows are a window layer's.
#include "windows/LayerApplication.h"

#include <algorithm>
#include <chrono>

namespace zumi {

namespace {

// Gives a running process the windows, activation and hidden state that a window layer reports.
// Each question reads the layer anew through LayerAccessibility, so no window state is kept here
// between calls. A failed read counts as having no windows, which makes every one of these
// questions and requests answer false.
bool minimized(const LayerWindow& window) {
  return window.minimized;
}

}  // namespace

LayerApplication::LayerApplication(std::shared_ptr<RunningApplication> process,
                                   LayerAccessibility& accessibility)
    : process_(std::move(process)), accessibility_(accessibility) {}

std::vector<LayerWindow> LayerApplication::windows() {
  LayerWindows read = accessibility_.windowsOf(process_->pid());
  return read.status == LayerStatus::ok ? std::move(read.windows) : std::vector<LayerWindow>{};
}

bool LayerApplication::ownsActiveWindow() {
  const std::vector<LayerWindow> mine = windows();
  // A window just minimised can stay the active one until the desktop moves the focus.
  return std::any_of(mine.begin(), mine.end(),
                     [](const LayerWindow& window) { return window.active && !window.minimized; });
}

bool LayerApplication::isActive() {
  return !isTerminated() && ownsActiveWindow();
}

bool LayerApplication::isHidden() {
  if (isTerminated()) return false;
  const std::vector<LayerWindow> mine = windows();
  // all_of holds for an empty range, so without the first test a process with no windows would
  // count as hidden.
  return !mine.empty() && std::all_of(mine.begin(), mine.end(), minimized);
}

bool LayerApplication::activate() {
  if (isTerminated() || windows().empty()) return false;
  using Clock = std::chrono::steady_clock;
  // The deadline is fixed once, so repeated wake-ups from the layer cannot stretch the wait.
  const Clock::time_point settled = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<double>(kSettleSec));
  WindowLayer& layer = accessibility_.layer();
  for (;;) {
    // Tested before the deadline, so the last wait is still followed by one more look. A change
    // after 0.05 s that activates nothing leaves a wait of about 0.15 s.
    if (ownsActiveWindow()) return true;
    const std::chrono::duration<double> left = settled - Clock::now();
    if (left.count() <= 0) break;
    layer.waitForChange(left.count());
  }
  // Read again because windows may have closed or changed order during the wait.
  const std::vector<LayerWindow> mine = windows();
  if (mine.empty()) return false;
  const double timeout =
      accessibility_.messagingTimeout(accessibility_.applicationElement(process_->pid()));
  return layer.activate(mine.front().id, timeout) == LayerStatus::ok;
}

bool LayerApplication::unhide() {
  if (isTerminated()) return false;
  const std::vector<LayerWindow> mine = windows();
  if (mine.empty()) return false;
  // The result of activate is dropped: having windows is enough for true, even if the request
  // fails.
  if (std::all_of(mine.begin(), mine.end(), minimized)) activate();
  return true;
}

std::vector<std::shared_ptr<RunningApplication>> withWindows(
    std::vector<std::shared_ptr<RunningApplication>> processes, LayerAccessibility& accessibility) {
  std::vector<std::shared_ptr<RunningApplication>> applications;
  applications.reserve(processes.size());
  for (auto& process : processes) {
    // Each wrapper keeps a reference to `accessibility`, which must therefore outlive the returned
    // applications.
    applications.push_back(std::make_shared<LayerApplication>(std::move(process), accessibility));
  }
  return applications;
}

}  // namespace zumi
