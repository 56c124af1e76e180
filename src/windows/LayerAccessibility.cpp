// Accessibility over a window layer.
#include "windows/LayerAccessibility.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "windows/ApplicationWindows.h"

namespace zumi {

namespace {

// Names are kept for this many processes at most; the table is cleared only after a long run of
// restarted editors.
constexpr std::size_t kMaxRememberedNames = 256;

// The upper bound keeps the later cast of the 64-bit token to int from changing its value. Zero,
// which applicationElement gives for a negative pid, is refused.
bool isProcessId(std::uint64_t token) {
  return token >= 1 && token <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
}

// The result points into `windows`, so it holds only while the caller keeps that vector alive and
// unchanged. Null when no window has the id.
const LayerWindow* find(const std::vector<LayerWindow>& windows, std::uint64_t id) {
  const auto found = std::find_if(windows.begin(), windows.end(),
                                  [id](const LayerWindow& window) { return window.id == id; });
  return found == windows.end() ? nullptr : &*found;
}

}  // namespace

int accessibilityCode(LayerStatus status) {
  switch (status) {
    case LayerStatus::ok:
      return kAXSuccess;
    case LayerStatus::unavailable:
      return kAXErrorAPIDisabled;
    case LayerStatus::unreachable:
      return kAXErrorCannotComplete;
    case LayerStatus::noWindow:
      return kAXErrorInvalidUIElement;
  }
  // A status that the switch does not name ends here as a general failure.
  return kAXErrorFailure;
}

LayerAccessibility::LayerAccessibility(WindowLayer& layer, ApplicationNameOf nameOf)
    : layer_(layer), nameOf_(std::move(nameOf)) {}

bool LayerAccessibility::isTrusted() {
  // Reads and clears the flag in one step: the first check after a replacement answers false
  // without asking the layer, and the next one reports availability again. Two replacements before
  // a check still cost a single false.
  if (std::exchange(replaced_, false)) return false;
  return layer_.availability().status == LayerStatus::ok;
}

void LayerAccessibility::promptForTrust() {
  // Without an explainer the layer is not asked at all.
  if (!explain_) return;
  const LayerAvailability availability = layer_.availability();
  if (!availability.explanation.empty()) explain_(availability.explanation);
}

AXElement LayerAccessibility::applicationElement(int pid) {
  // A negative pid would turn into a huge unsigned token, so it becomes 0, which copyAttribute
  // rejects as an invalid element.
  return {static_cast<std::uint64_t>(pid < 0 ? 0 : pid), kApplicationKind};
}

void LayerAccessibility::setMessagingTimeout(const AXElement& element, double seconds) {
  timeouts_.set(element, seconds);
}

// Only names that were found are remembered; a process without one is asked about again on the
// next call. A remembered name is not refreshed while it stays in the table.
std::optional<std::string> LayerAccessibility::nameOf(int pid) {
  const auto known = names_.find(pid);
  if (known != names_.end()) return known->second;
  std::optional<std::string> name = nameOf_ ? nameOf_(pid) : std::nullopt;
  if (name) {
    // Clearing before the insertion keeps the table within its limit. Dropped names are simply
    // looked up again when needed.
    if (names_.size() >= kMaxRememberedNames) names_.clear();
    names_[pid] = *name;
  }
  return name;
}

LayerWindows LayerAccessibility::windowsOf(int pid) {
  LayerWindows read = layer_.windows();
  // The status goes back with an empty list, so callers can tell a failed read from an application
  // that has no windows.
  if (read.status != LayerStatus::ok) return {read.status, {}};
  // The name is looked up only when some window names no process.
  const bool byName = std::any_of(read.windows.begin(), read.windows.end(),
                                  [](const LayerWindow& window) { return !window.pid; });
  return {LayerStatus::ok,
          windowsOfApplication(read.windows, pid, byName ? nameOf(pid) : std::nullopt)};
}

AXCopyResult LayerAccessibility::copyAttribute(const AXElement& element,
                                               const std::string& attribute) {
  if (element.kind == kApplicationKind && isProcessId(element.token)) {
    return applicationAttribute(static_cast<int>(element.token), attribute);
  }
  if (element.kind == kWindowKind && element.token != 0) {
    return windowAttribute(element.token, attribute);
  }
  return {kAXErrorInvalidUIElement, {}};
}

AXCopyResult LayerAccessibility::applicationAttribute(int pid, const std::string& attribute) {
  // Checked before the layer is read, so an unsupported attribute gives the same error even when
  // the layer is unavailable.
  if (attribute != "AXWindows" && attribute != "AXFocusedWindow") {
    return {kAXErrorAttributeUnsupported, {}};
  }
  const LayerWindows mine = windowsOf(pid);
  if (mine.status != LayerStatus::ok) return {accessibilityCode(mine.status), {}};
  if (attribute == "AXWindows") {
    // An application without windows yields an empty list and success, not an error.
    std::vector<AXElement> elements;
    elements.reserve(mine.windows.size());
    for (const LayerWindow& window : mine.windows) elements.push_back(windowElement(window.id));
    return {kAXSuccess, std::move(elements)};
  }
  // When the active window belongs to another application, nothing here matches and the answer is
  // kAXErrorNoValue.
  for (const LayerWindow& window : mine.windows) {
    if (window.active) return {kAXSuccess, windowElement(window.id)};
  }
  return {kAXErrorNoValue, {}};
}

AXCopyResult LayerAccessibility::windowAttribute(std::uint64_t id, const std::string& attribute) {
  if (attribute != "AXMinimized" && attribute != "AXTitle") {
    return {kAXErrorAttributeUnsupported, {}};
  }
  // The list is read afresh for each query, so an element whose window has since closed is
  // reported as invalid. `read` must outlive `window`, which points into it.
  const LayerWindows read = layer_.windows();
  if (read.status != LayerStatus::ok) return {accessibilityCode(read.status), {}};
  const LayerWindow* window = find(read.windows, id);
  if (window == nullptr) return {kAXErrorInvalidUIElement, {}};
  if (attribute == "AXMinimized") return {kAXSuccess, window->minimized};
  return {kAXSuccess, window->title};
}

int LayerAccessibility::setMinimizedFalse(const AXElement& element) {
  if (element.kind != kWindowKind || element.token == 0) return kAXErrorInvalidUIElement;
  const LayerWindows read = layer_.windows();
  if (read.status != LayerStatus::ok) return accessibilityCode(read.status);
  const LayerWindow* window = find(read.windows, element.token);
  if (window == nullptr) return kAXErrorInvalidUIElement;
  if (!window->minimized) return kAXSuccess;
  return accessibilityCode(layer_.unminimize(element.token, messagingTimeout(element)));
}

int LayerAccessibility::performRaise(const AXElement& element) {
  if (element.kind != kWindowKind || element.token == 0) return kAXErrorInvalidUIElement;
  // The window is not looked up first, unlike in setMinimizedFalse; an unknown id shows only
  // through the status the layer returns.
  return accessibilityCode(layer_.activate(element.token, messagingTimeout(element)));
}

}  // namespace zumi
