// Accessibility over the GNOME Shell extension's window list: an application's windows are the
// editor's windows that its process owns.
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

// "AXWindows" of an application (a process id) are the listed windows of that process, the
// front first; "AXFocusedWindow" the focused one among them; "AXMinimized" and "AXTitle" as the
// shell tells them. Un-minimising and raising are the shell's own requests. Trusted means: the
// extension answers.
class GnomeAccessibility final : public Accessibility {
 public:
  // The kinds of element: `token` is a process id or the shell's number of a window. They
  // differ from the other layers' kinds, so an element kept across a change of layer is
  // refused rather than mistaken.
  static constexpr std::uint64_t kApplicationKind = 11;
  static constexpr std::uint64_t kWindowKind = 12;
  static constexpr double kDefaultTimeoutSec = 0.2;

  explicit GnomeAccessibility(WindowLayer& layer) : layer_(layer) {}

  bool isTrusted() override { return layer_.availability().status == LayerStatus::ok; }
  void promptForTrust() override {}
  AXElement applicationElement(int pid) override;
  void setMessagingTimeout(const AXElement& element, double seconds) override {
    timeouts_.set(element, seconds);
  }
  AXCopyResult copyAttribute(const AXElement& element, const std::string& attribute) override;
  // Un-minimising sends its request only when the window is minimised.
  int setMinimizedFalse(const AXElement& window) override;
  int performRaise(const AXElement& window) override;
  bool equal(const AXElement& a, const AXElement& b) override { return a == b; }

  static AXElement windowElement(std::uint64_t id) { return {id, kWindowKind}; }
  // The windows of process `pid`, the front first; the code says why there are none when the
  // list could not be read.
  std::pair<int, std::vector<LayerWindow>> windowsOf(int pid);
  // The focused window among the listed ones.
  std::optional<LayerWindow> focused();
  // Waits at most `seconds` for the list to change; true when it did.
  bool waitForChange(double seconds) { return layer_.waitForChange(seconds); }

 private:
  std::optional<LayerWindow> find(std::uint64_t id, int& code);

  WindowLayer& layer_;
  MessagingTimeouts timeouts_{kDefaultTimeoutSec};
};

// The accessibility code of a layer's answer.
int accessibilityCode(LayerStatus status);

}  // namespace zumi
