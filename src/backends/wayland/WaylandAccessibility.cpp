// Accessibility over the foreign-toplevel protocol.
#include "backends/wayland/WaylandAccessibility.h"

#include <limits>

#include "backends/wayland/EditorAppId.h"

namespace zumi {

namespace {

// Names are kept for this many processes at most; the table is cleared only after a long run of
// restarted editors.
constexpr std::size_t kMaxRemembered = 256;

// A token is 64 bits wide, so both bounds are checked before copyAttribute narrows it to int;
// 2147483648, for example, is refused rather than wrapped to another process id.
bool isProcessId(std::uint64_t token) {
  return token >= 1 && token <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
}

}  // namespace

WaylandAccessibility::WaylandAccessibility(ApplicationNameOf nameOf, std::string display)
    : nameOf_(std::move(nameOf)), desktop_(std::move(display)) {}

bool WaylandAccessibility::isTrusted() {
  return desktop_.refresh(deadlineAfter(kDefaultTimeoutSec)) == kAXSuccess;
}

// A negative id becomes token 0, which isProcessId refuses. So applicationElement(-5) still yields
// an element, but copyAttribute answers it with kAXErrorInvalidUIElement.
AXElement WaylandAccessibility::applicationElement(int pid) {
  return {static_cast<std::uint64_t>(pid < 0 ? 0 : pid), kApplicationKind};
}

void WaylandAccessibility::setMessagingTimeout(const AXElement& element, double seconds) {
  timeouts_.set(element, seconds);
}

double WaylandAccessibility::messagingTimeout(const AXElement& element) const {
  return timeouts_.of(element);
}

// Answers from names_ when it can. A failed lookup is not stored, so the next call for that
// process asks nameOf_ again.
std::optional<std::string> WaylandAccessibility::nameOf(int pid) {
  const auto known = names_.find(pid);
  if (known != names_.end()) return known->second;
  std::optional<std::string> name = nameOf_ ? nameOf_(pid) : std::nullopt;
  if (name) {
    // The whole table is emptied when a new name would be the 257th. The name being returned is a
    // separate copy and survives this.
    if (names_.size() >= kMaxRemembered) names_.clear();
    names_[pid] = *name;
  }
  return name;
}

std::vector<Toplevel> WaylandAccessibility::windowsNamed(
    const std::optional<std::string>& name) const {
  // An unknown name matches no window at all, so a process that cannot be named never gets another
  // application's windows.
  if (!name) return {};
  return desktop_.toplevels().select(
      [&](const Toplevel& toplevel) { return isApplicationAppId(toplevel.appId, *name); });
}

// An empty list with kAXSuccess means that no toplevel matched or the process has no known name;
// any other code means the refresh failed and the list says nothing.
std::pair<int, std::vector<Toplevel>> WaylandAccessibility::windowsOf(int pid) {
  const int code = desktop_.refresh(deadlineFor(applicationElement(pid)));
  if (code != kAXSuccess) return {code, {}};
  return {kAXSuccess, windowsNamed(nameOf(pid))};
}

// Sorts the call by element kind and fixes its deadline here, before any work, so the refresh
// further down runs against the time this element was given.
AXCopyResult WaylandAccessibility::copyAttribute(const AXElement& element,
                                                 const std::string& attribute) {
  if (element.kind == kApplicationKind && isProcessId(element.token)) {
    return applicationAttribute(static_cast<int>(element.token), attribute, deadlineFor(element));
  }
  if (element.kind == kWindowKind && element.token != 0) {
    return windowAttribute(element.token, attribute, deadlineFor(element));
  }
  return {kAXErrorInvalidUIElement, {}};
}

AXCopyResult WaylandAccessibility::applicationAttribute(int pid, const std::string& attribute,
                                                        Deadline until) {
  if (attribute != "AXWindows" && attribute != "AXFocusedWindow") {
    return {kAXErrorAttributeUnsupported, {}};
  }
  const int code = desktop_.refresh(until);
  if (code != kAXSuccess) return {code, {}};
  const std::vector<Toplevel> windows = windowsNamed(nameOf(pid));
  if (attribute == "AXWindows") {
    std::vector<AXElement> elements;
    for (const Toplevel& window : windows) elements.push_back(windowElement(window.id));
    return {kAXSuccess, std::move(elements)};
  }
  // The activated toplevel may belong to another application, so its id is looked up among this
  // application's windows. Both come from the table as the one refresh above left it.
  const std::optional<Toplevel> active = desktop_.toplevels().activated();
  if (!active) return {kAXErrorNoValue, {}};
  for (const Toplevel& window : windows) {
    if (window.id == active->id) return {kAXSuccess, windowElement(window.id)};
  }
  return {kAXErrorNoValue, {}};
}

AXCopyResult WaylandAccessibility::windowAttribute(std::uint64_t toplevel,
                                                   const std::string& attribute, Deadline until) {
  if (attribute != "AXMinimized" && attribute != "AXTitle") {
    return {kAXErrorAttributeUnsupported, {}};
  }
  const int code = desktop_.refresh(until);
  if (code != kAXSuccess) return {code, {}};
  const std::optional<Toplevel> window = desktop_.toplevels().find(toplevel);
  // Toplevel ids are never reused, so an element kept after its window closed ends here and cannot
  // come to mean a newer window.
  if (!window) return {kAXErrorInvalidUIElement, {}};
  if (attribute == "AXMinimized") return {kAXSuccess, (window->states & kToplevelMinimized) != 0};
  return {kAXSuccess, window->title};
}

int WaylandAccessibility::setMinimizedFalse(const AXElement& window) {
  if (window.kind != kWindowKind || window.token == 0) return kAXErrorInvalidUIElement;
  const Deadline until = deadlineFor(window);
  const int code = desktop_.refresh(until);
  if (code != kAXSuccess) return code;
  const std::optional<Toplevel> found = desktop_.toplevels().find(window.token);
  if (!found) return kAXErrorInvalidUIElement;
  // A window that is not minimised already has the wanted state, so this succeeds without a
  // request. With states 5 (maximized and activated) the mask 2 gives 0; with 6 it gives 2 and the
  // request goes out.
  if (!(found->states & kToplevelMinimized)) return kAXSuccess;
  // The request gets the same deadline as the refresh, so time spent reading is taken off what is
  // left for it.
  return desktop_.unsetMinimized(window.token, until);
}

int WaylandAccessibility::performRaise(const AXElement& window) {
  if (window.kind != kWindowKind || window.token == 0) return kAXErrorInvalidUIElement;
  return desktop_.activate(window.token, deadlineFor(window));
}

}  // namespace zumi
