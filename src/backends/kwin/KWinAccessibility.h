// Accessibility over the KWin window layer: the editor's windows as KWin's script reports them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Accessibility.h"
#include "platform/MessagingTimeouts.h"
#include "platform/WindowLayer.h"

namespace zumi {

// An application is a process id; its windows are the layer's windows of that process (KWin
// knows the process of every client, native Wayland or XWayland). "AXFocusedWindow" is the
// active window when it is one of them, "AXMinimized" the minimised state, "AXTitle" the
// title; un-minimising and raising are the layer's requests. Trusted means: the layer has its
// windows. Answers come from the layer's table; nothing waits on KWin.
class KWinAccessibility final : public Accessibility {
 public:
  static constexpr std::uint64_t kApplicationKind = 1;
  static constexpr std::uint64_t kWindowKind = 2;
  static constexpr double kDefaultTimeoutSec = 0.2;

  explicit KWinAccessibility(WindowLayer& layer) : layer_(layer) {}

  // Where turning detection on says what is missing.
  void setTrustExplainer(std::function<void(const std::string&)> explain) {
    explain_ = std::move(explain);
  }

  bool isTrusted() override;
  // Explains what is missing, when something is.
  void promptForTrust() override;
  AXElement applicationElement(int pid) override;
  void setMessagingTimeout(const AXElement& element, double seconds) override;
  // Application: "AXWindows" (the active one first) and "AXFocusedWindow". Window: "AXMinimized"
  // and "AXTitle". Any other attribute: kAXErrorAttributeUnsupported.
  AXCopyResult copyAttribute(const AXElement& element, const std::string& attribute) override;
  // Un-minimising sends its request only when the window is minimised.
  int setMinimizedFalse(const AXElement& window) override;
  int performRaise(const AXElement& window) override;
  bool equal(const AXElement& a, const AXElement& b) override { return a == b; }

  static AXElement windowElement(std::uint64_t window) { return {window, kWindowKind}; }
  // The windows of process `pid`, the active one first; the code says why there are none when
  // the layer could not answer.
  std::pair<int, std::vector<LayerWindow>> windowsOf(int pid);
  WindowLayer& layer() { return layer_; }

 private:
  std::optional<LayerWindow> find(std::uint64_t window, int* code);

  WindowLayer& layer_;
  std::function<void(const std::string&)> explain_;
  MessagingTimeouts timeouts_{kDefaultTimeoutSec};
};

// The accessibility error code for a layer's status.
int accessibilityCode(LayerStatus status);

}  // namespace zumi
