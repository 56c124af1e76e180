// Accessibility over the GNOME Shell extension's window list.
#include "backends/gnome/GnomeAccessibility.h"

#include <limits>

namespace zumi {

namespace {

// Answers accessibility requests from the window layer's list and turns the layer's statuses into
// accessibility codes. An element is only a kind and a number, so each supported attribute read
// asks the layer for its list and looks the number up; a window that has left the list is then an
// invalid element. Requests that change a window go to the layer by the same number, with the
// timeout kept for that element.
bool isProcessId(std::uint64_t token) {
  return token >= 1 && token <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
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
  return kAXErrorFailure;
}

AXElement GnomeAccessibility::applicationElement(int pid) {
  // A negative pid becomes 0, which isProcessId refuses, so copyAttribute answers it with
  // kAXErrorInvalidUIElement; a plain cast would make a huge number of it.
  return {static_cast<std::uint64_t>(pid < 0 ? 0 : pid), kApplicationKind};
}

std::pair<int, std::vector<LayerWindow>> GnomeAccessibility::windowsOf(int pid) {
  LayerWindows all = layer_.windows();
  if (all.status != LayerStatus::ok) return {accessibilityCode(all.status), {}};
  std::vector<LayerWindow> mine;
  for (LayerWindow& window : all.windows) {
    // The pid is optional, and a window without one equals no process, so it is left out. The
    // list's order is kept, and GnomeApplication relies on it to find the front window.
    if (window.pid == pid) mine.push_back(std::move(window));
  }
  return {kAXSuccess, std::move(mine)};
}

std::optional<LayerWindow> GnomeAccessibility::focused() {
  const LayerWindows all = layer_.windows();
  for (const LayerWindow& window : all.windows) {
    if (window.active) return window;
  }
  return std::nullopt;
}

std::optional<LayerWindow> GnomeAccessibility::find(std::uint64_t id, int& code) {
  const LayerWindows all = layer_.windows();
  // The code is set on each path: the layer's failure when the list was not read, kAXSuccess on a
  // match, kAXErrorInvalidUIElement when the list was read but lacks the id.
  code = accessibilityCode(all.status);
  if (all.status != LayerStatus::ok) return std::nullopt;
  for (const LayerWindow& window : all.windows) {
    if (window.id == id) return window;
  }
  code = kAXErrorInvalidUIElement;
  return std::nullopt;
}

AXCopyResult GnomeAccessibility::copyAttribute(const AXElement& element,
                                               const std::string& attribute) {
  if (element.kind == kApplicationKind && isProcessId(element.token)) {
    // Refused before the list is asked for, so an unsupported name costs no call to the layer.
    if (attribute != "AXWindows" && attribute != "AXFocusedWindow") {
      return {kAXErrorAttributeUnsupported, {}};
    }
    // The cast cannot overflow, as isProcessId has limited the token to the range of int.
    auto [code, windows] = windowsOf(static_cast<int>(element.token));
    if (code != kAXSuccess) return {code, {}};
    if (attribute == "AXWindows") {
      std::vector<AXElement> elements;
      for (const LayerWindow& window : windows) elements.push_back(windowElement(window.id));
      return {kAXSuccess, std::move(elements)};
    }
    for (const LayerWindow& window : windows) {
      if (window.active) return {kAXSuccess, windowElement(window.id)};
    }
    // The list was read, but the focus is not in this process: an absent value, not a failed read.
    return {kAXErrorNoValue, {}};
  }
  if (element.kind == kWindowKind && element.token != 0) {
    if (attribute != "AXMinimized" && attribute != "AXTitle") {
      return {kAXErrorAttributeUnsupported, {}};
    }
    int code = kAXSuccess;
    const std::optional<LayerWindow> window = find(element.token, code);
    if (!window) return {code, {}};
    if (attribute == "AXMinimized") return {kAXSuccess, window->minimized};
    return {kAXSuccess, window->title};
  }
  return {kAXErrorInvalidUIElement, {}};
}

int GnomeAccessibility::setMinimizedFalse(const AXElement& window) {
  if (window.kind != kWindowKind || window.token == 0) return kAXErrorInvalidUIElement;
  int code = kAXSuccess;
  const std::optional<LayerWindow> found = find(window.token, code);
  if (!found) return code;
  if (!found->minimized) return kAXSuccess;
  // Success here means that the layer took the request; the window may still be minimised when
  // this returns.
  return accessibilityCode(layer_.unminimize(window.token, timeouts_.of(window)));
}

int GnomeAccessibility::performRaise(const AXElement& window) {
  if (window.kind != kWindowKind || window.token == 0) return kAXErrorInvalidUIElement;
  return accessibilityCode(layer_.activate(window.token, timeouts_.of(window)));
}

}  // namespace zumi
