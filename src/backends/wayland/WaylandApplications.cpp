// Running applications whose windows are the compositor's toplevels.
#include "backends/wayland/WaylandApplications.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace zumi {

namespace {

// Pause between looks at the activated toplevel while activate waits.
constexpr auto kSettlePoll = std::chrono::milliseconds(20);

bool minimized(const Toplevel& toplevel) {
  return (toplevel.states & kToplevelMinimized) != 0;
}

}  // namespace

// The accessibility object is held by reference and must outlive this application.
WaylandApplication::WaylandApplication(std::shared_ptr<RunningApplication> process,
                                       WaylandAccessibility& accessibility)
    : process_(std::move(process)), accessibility_(accessibility) {}

// A failed read looks the same as having no windows, so isHidden, isActive, activate and unhide
// all answer false in that case.
std::vector<Toplevel> WaylandApplication::windows() {
  auto [code, found] = accessibility_.windowsOf(process_->pid());
  return code == kAXSuccess ? std::move(found) : std::vector<Toplevel>{};
}

bool WaylandApplication::ownsActiveWindow() {
  // This read has to come first: activated() answers from the last read, and windows() is what
  // renews it.
  const std::vector<Toplevel> mine = windows();
  const std::optional<Toplevel> active = accessibility_.activated();
  if (!active) return false;
  // A window just minimised can stay the activated one until the compositor moves the focus.
  return std::any_of(mine.begin(), mine.end(), [&](const Toplevel& window) {
    return window.id == active->id && !minimized(window);
  });
}

bool WaylandApplication::isActive() {
  return !isTerminated() && ownsActiveWindow();
}

bool WaylandApplication::isHidden() {
  if (isTerminated()) return false;
  const std::vector<Toplevel> mine = windows();
  // all_of holds for an empty list, so without the first test an application with no windows would
  // count as hidden.
  return !mine.empty() && std::all_of(mine.begin(), mine.end(), minimized);
}

bool WaylandApplication::activate() {
  if (isTerminated() || windows().empty()) return false;
  const auto settled = deadlineAfter(kSettleSec);
  // The check comes before the clock, so there is at least one look. With 200 ms to settle and 20
  // ms pauses there are about ten more at most, fewer when the reads themselves take time.
  for (;;) {
    if (ownsActiveWindow()) return true;
    if (std::chrono::steady_clock::now() >= settled) break;
    std::this_thread::sleep_for(kSettlePoll);
  }
  // Windows may have closed or changed order during the wait, so the list is read again before the
  // front one, the most recently activated, is chosen.
  const std::vector<Toplevel> mine = windows();
  if (mine.empty()) return false;
  const AXElement window = WaylandAccessibility::windowElement(mine.front().id);
  if (minimized(mine.front()) && accessibility_.setMinimizedFalse(window) != kAXSuccess) {
    return false;
  }
  return accessibility_.performRaise(window) == kAXSuccess;
}

bool WaylandApplication::unhide() {
  if (isTerminated()) return false;
  const std::vector<Toplevel> mine = windows();
  if (mine.empty()) return false;
  // The outcome of activate is not passed on: the return value says that there are windows, not
  // that one was brought back.
  if (std::all_of(mine.begin(), mine.end(), minimized)) activate();
  return true;
}

// The list is taken by value so that each pointer can be moved into its wrapper; the order stays
// the same.
std::vector<std::shared_ptr<RunningApplication>> onWayland(
    std::vector<std::shared_ptr<RunningApplication>> processes,
    WaylandAccessibility& accessibility) {
  std::vector<std::shared_ptr<RunningApplication>> applications;
  applications.reserve(processes.size());
  for (auto& process : processes) {
    applications.push_back(std::make_shared<WaylandApplication>(std::move(process), accessibility));
  }
  return applications;
}

}  // namespace zumi
