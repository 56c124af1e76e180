// Accessibility over a window layer: the original platform's vocabulary, spoken once for every
// kind of desktop.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/Accessibility.h"
#include "platform/WindowLayer.h"
#include "windows/MessagingTimeouts.h"

namespace zumi {

// An application is a process id; its windows are the layer's windows that belong to it (see
// windowsOfApplication). "AXWindows" lists them in the layer's order, "AXFocusedWindow" is the
// active window when it is one of them, "AXMinimized" and "AXTitle" are the window's own;
// un-minimising and raising are the layer's requests. Trusted means: the layer is available.
// The layer's failures come back as the platform's error codes: unavailable as
// kAXErrorAPIDisabled, unreachable as kAXErrorCannotComplete, an unknown window as
// kAXErrorInvalidUIElement.
class LayerAccessibility final : public Accessibility {
 public:
  // The kinds of element: `token` is a process id or the layer's number of a window.
  static constexpr std::uint64_t kApplicationKind = 1;
  static constexpr std::uint64_t kWindowKind = 2;
  // How long a request may take unless setMessagingTimeout says otherwise.
  static constexpr double kDefaultTimeoutSec = 0.2;

  // The application name a process runs under ("code"), for windows that name no process;
  // absent when it cannot be told.
  using ApplicationNameOf = std::function<std::optional<std::string>(int pid)>;

  explicit LayerAccessibility(WindowLayer& layer, ApplicationNameOf nameOf = {});

  // False once after `layerReplaced`.
  bool isTrusted() override;
  // There is no permission to ask for: the prompt explains what detection needs and what is
  // missing now, through the explainer, when the layer has something to say.
  void promptForTrust() override;
  void setTrustExplainer(std::function<void(const std::string& text)> explain) {
    explain_ = std::move(explain);
  }
  AXElement applicationElement(int pid) override;
  // A timeout of zero or less restores the default.
  void setMessagingTimeout(const AXElement& element, double seconds) override;
  // Application: "AXWindows" and "AXFocusedWindow". Window: "AXMinimized" and "AXTitle". Any
  // other attribute: kAXErrorAttributeUnsupported.
  AXCopyResult copyAttribute(const AXElement& element, const std::string& attribute) override;
  // Sends the layer's request only when the window is minimised.
  int setMinimizedFalse(const AXElement& window) override;
  int performRaise(const AXElement& window) override;
  bool equal(const AXElement& a, const AXElement& b) override { return a == b; }

  // The messaging timeout of an element, in seconds.
  double messagingTimeout(const AXElement& element) const { return timeouts_.of(element); }
  static AXElement windowElement(std::uint64_t id) { return {id, kWindowKind}; }
  // The windows of the application running as process `pid`, with the status of the read.
  LayerWindows windowsOf(int pid);
  WindowLayer& layer() { return layer_; }
  // The layer underneath now stands for another desktop service (the shell extension came or
  // went): the elements handed out so far mean nothing to it, and a read of one would fail for
  // good. So the next trust check answers no, once, as when trust is withdrawn and given again:
  // the controller then lets its window bindings go and binds the windows afresh.
  void layerReplaced() { replaced_ = true; }

 private:
  std::optional<std::string> nameOf(int pid);
  AXCopyResult applicationAttribute(int pid, const std::string& attribute);
  AXCopyResult windowAttribute(std::uint64_t window, const std::string& attribute);

  WindowLayer& layer_;
  ApplicationNameOf nameOf_;
  std::map<int, std::string> names_;  // by process id
  std::function<void(const std::string&)> explain_;
  MessagingTimeouts timeouts_{kDefaultTimeoutSec};
  bool replaced_ = false;
};

// The platform's error code for a layer's status.
int accessibilityCode(LayerStatus status);

}  // namespace zumi
