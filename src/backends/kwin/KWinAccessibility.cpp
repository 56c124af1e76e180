// Accessibility over the KWin window layer.
#include "backends/kwin/KWinAccessibility.h"

#include <limits>

namespace zumi {

// Answers accessibility calls from the window layer and turns the layer's statuses into
// accessibility codes. An element is a token with a kind: a process id for an application, a
// window id for a window. Attribute reads go through windowsOf or find, which ask the layer for
// its list on each call, so no window state is kept here. The timeouts set per element are used
// only when un-minimising and raising.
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
  return kAXErrorFailure;
}

bool KWinAccessibility::isTrusted() {
  return layer_.availability().status == LayerStatus::ok;
}

void KWinAccessibility::promptForTrust() {
  const LayerAvailability availability = layer_.availability();
  if (availability.status != LayerStatus::ok && explain_) explain_(availability.explanation);
}

// A negative pid becomes token 0, which copyAttribute refuses, instead of wrapping to a huge
// unsigned number.
AXElement KWinAccessibility::applicationElement(int pid) {
  return {static_cast<std::uint64_t>(pid < 0 ? 0 : pid), kApplicationKind};
}

void KWinAccessibility::setMessagingTimeout(const AXElement& element, double seconds) {
  timeouts_.set(element, seconds);
}

// Keeps the layer's order. kAXSuccess with an empty list means the process has no windows; any
// other code means the layer could not answer.
std::pair<int, std::vector<LayerWindow>> KWinAccessibility::windowsOf(int pid) {
  LayerWindows all = layer_.windows();
  if (all.status != LayerStatus::ok) return {accessibilityCode(all.status), {}};
  std::erase_if(all.windows, [pid](const LayerWindow& window) { return window.pid != pid; });
  return {kAXSuccess, std::move(all.windows)};
}

// Sets `code` on every path, so the caller can tell a layer that did not answer from a window that
// is no longer listed.
std::optional<LayerWindow> KWinAccessibility::find(std::uint64_t window, int* code) {
  const LayerWindows all = layer_.windows();
  *code = accessibilityCode(all.status);
  if (all.status != LayerStatus::ok) return std::nullopt;
  for (const LayerWindow& each : all.windows)
    if (each.id == window) return each;
  *code = kAXErrorInvalidUIElement;
  return std::nullopt;
}

AXCopyResult KWinAccessibility::copyAttribute(const AXElement& element,
                                              const std::string& attribute) {
  // The range check makes the cast to int below lossless; an application token outside it ends as
  // kAXErrorInvalidUIElement.
  const bool application =
      element.kind == kApplicationKind && element.token >= 1 &&
      element.token <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
  if (application) {
    if (attribute != "AXWindows" && attribute != "AXFocusedWindow")
      return {kAXErrorAttributeUnsupported, {}};
    auto [code, windows] = windowsOf(static_cast<int>(element.token));
    if (code != kAXSuccess) return {code, {}};
    if (attribute == "AXWindows") {
      std::vector<AXElement> elements;
      for (const LayerWindow& window : windows) elements.push_back(windowElement(window.id));
      return {kAXSuccess, std::move(elements)};
    }
    // When the active window belongs to another process, the answer is kAXErrorNoValue and not an
    // error about the element.
    for (const LayerWindow& window : windows)
      if (window.active) return {kAXSuccess, windowElement(window.id)};
    return {kAXErrorNoValue, {}};
  }
  if (element.kind != kWindowKind || element.token == 0) return {kAXErrorInvalidUIElement, {}};
  if (attribute != "AXMinimized" && attribute != "AXTitle")
    return {kAXErrorAttributeUnsupported, {}};
  int code = kAXSuccess;
  const std::optional<LayerWindow> window = find(element.token, &code);
  if (!window) return {code, {}};
  if (attribute == "AXMinimized") return {kAXSuccess, window->minimized};
  return {kAXSuccess, window->title};
}

int KWinAccessibility::setMinimizedFalse(const AXElement& window) {
  if (window.kind != kWindowKind || window.token == 0) return kAXErrorInvalidUIElement;
  int code = kAXSuccess;
  const std::optional<LayerWindow> found = find(window.token, &code);
  if (!found) return code;
  // Already in the wanted state, so this counts as success without a request.
  if (!found->minimized) return kAXSuccess;
  return accessibilityCode(layer_.unminimize(window.token, timeouts_.of(window)));
}

int KWinAccessibility::performRaise(const AXElement& window) {
  if (window.kind != kWindowKind || window.token == 0) return kAXErrorInvalidUIElement;
  // No lookup comes first: whether the window exists is left to the status the layer returns.
  return accessibilityCode(layer_.activate(window.token, timeouts_.of(window)));
}

}  // namespace zumi
