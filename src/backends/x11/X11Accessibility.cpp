// Accessibility over EWMH.
#include "backends/x11/X11Accessibility.h"

#include "backends/x11/TrustExplanation.h"

#include <limits>

namespace zumi {

namespace {

// Translates accessibility calls on elements into queries and activation requests on one shared
// EwmhDesktop. An element carries only a kind and a number, so each call checks both before
// narrowing the number to a process or window id. The element's timeout becomes a single deadline
// that is passed down through all the desktop calls made for it. Desktop error codes are handed
// back mostly unchanged, and "no value" stands for an application without the focused window.
bool isProcessId(std::uint64_t token) {
  return token >= 1 && token <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
}

// The upper bound matters because callers cast to 32 bits: 0x100000005 would otherwise silently
// become window 5. Zero is XCB_NONE, which names no window.
bool isWindowId(std::uint64_t token) {
  return token >= 1 && token <= std::numeric_limits<std::uint32_t>::max();
}

}  // namespace

X11Accessibility::X11Accessibility(std::string display) : desktop_(std::move(display)) {}

bool X11Accessibility::isTrusted() {
  return desktop_.hasWindowManager(deadlineAfter(kDefaultTimeoutSec));
}

void X11Accessibility::promptForTrust() {
  // Without an explainer the server is not asked at all.
  if (explain_)
    explain_(trustExplanation(desktop_.windowManagerState(deadlineAfter(kDefaultTimeoutSec))));
}

AXElement X11Accessibility::applicationElement(int pid) {
  // A negative pid becomes 0, which isProcessId refuses, so copyAttribute on that element answers
  // kAXErrorInvalidUIElement instead of looking up a huge wrapped number.
  return {static_cast<std::uint64_t>(pid < 0 ? 0 : pid), kApplicationKind};
}

void X11Accessibility::setMessagingTimeout(const AXElement& element, double seconds) {
  timeouts_.set(element, seconds);
}

double X11Accessibility::messagingTimeout(const AXElement& element) const {
  return timeouts_.of(element);
}

AXCopyResult X11Accessibility::copyAttribute(const AXElement& element,
                                             const std::string& attribute) {
  if (element.kind == kApplicationKind && isProcessId(element.token)) {
    return applicationAttribute(static_cast<int>(element.token), attribute, deadlineFor(element));
  }
  if (element.kind == kWindowKind && isWindowId(element.token)) {
    return windowAttribute(static_cast<std::uint32_t>(element.token), attribute,
                           deadlineFor(element));
  }
  return {kAXErrorInvalidUIElement, {}};
}

AXCopyResult X11Accessibility::applicationAttribute(int pid, const std::string& attribute,
                                                    Deadline deadline) {
  if (attribute == "AXWindows") {
    const DesktopAnswer<std::vector<ClientWindow>> clients = desktop_.clients(deadline);
    if (!clients.ok()) return {clients.code, {}};
    std::vector<AXElement> windows;
    for (const ClientWindow& window : windowsOfProcess(clients.value, pid)) {
      windows.push_back(windowElement(window.id));
    }
    // An application with no matching windows is still a success, with an empty list.
    return {kAXSuccess, std::move(windows)};
  }
  if (attribute == "AXFocusedWindow") {
    const DesktopAnswer<std::uint32_t> active = desktop_.activeWindow(deadline);
    if (!active.ok()) return {active.code, {}};
    if (active.value == XCB_NONE) return {kAXErrorNoValue, {}};
    // Uses what is left of the same deadline, so both questions together stay within one timeout.
    const DesktopAnswer<std::uint32_t> owner = desktop_.processOf(active.value, deadline);
    if (owner.code == kAXErrorInvalidUIElement || owner.code == kAXErrorNoValue) {
      return {kAXErrorNoValue, {}};  // the active window closed meanwhile, or names no process
    }
    if (!owner.ok()) return {owner.code, {}};
    // The pid passed isProcessId, so it is positive and the cast keeps its value.
    if (owner.value != static_cast<std::uint32_t>(pid)) return {kAXErrorNoValue, {}};
    return {kAXSuccess, windowElement(active.value)};
  }
  return {kAXErrorAttributeUnsupported, {}};
}

AXCopyResult X11Accessibility::windowAttribute(std::uint32_t window, const std::string& attribute,
                                               Deadline deadline) {
  if (attribute == "AXMinimized") {
    const DesktopAnswer<bool> hidden = desktop_.isHidden(window, deadline);
    if (!hidden.ok()) return {hidden.code, {}};
    return {kAXSuccess, hidden.value};
  }
  if (attribute == "AXTitle") {
    DesktopAnswer<std::string> title = desktop_.title(window, deadline);
    if (!title.ok()) return {title.code, {}};
    return {kAXSuccess, std::move(title.value)};
  }
  return {kAXErrorAttributeUnsupported, {}};
}

int X11Accessibility::setMinimizedFalse(const AXElement& window) {
  if (window.kind != kWindowKind || !isWindowId(window.token)) return kAXErrorInvalidUIElement;
  const auto id = static_cast<std::uint32_t>(window.token);
  const Deadline deadline = deadlineFor(window);
  const DesktopAnswer<bool> hidden = desktop_.isHidden(id, deadline);
  if (!hidden.ok()) return hidden.code;
  // Activation would also raise and focus a window that is already visible, so nothing is sent for
  // one.
  if (!hidden.value) return kAXSuccess;
  return desktop_.activate(id, deadline);
}

int X11Accessibility::performRaise(const AXElement& window) {
  if (window.kind != kWindowKind || !isWindowId(window.token)) return kAXErrorInvalidUIElement;
  return desktop_.activate(static_cast<std::uint32_t>(window.token), deadlineFor(window));
}

}  // namespace zumi
