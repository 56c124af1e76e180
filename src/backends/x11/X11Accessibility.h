// Accessibility over EWMH: applications, their windows, focus, minimised state and raising.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "backends/x11/EwmhDesktop.h"
#include "platform/Accessibility.h"
#include "platform/MessagingTimeouts.h"

namespace zumi {

// An application is a process id, its windows are the managed windows whose _NET_WM_PID is that
// process; the attributes the program reads map onto window properties, and un-minimising and
// raising onto activation requests.
class X11Accessibility final : public Accessibility {
 public:
  // The kinds of element: `token` is a process id or a window id.
  static constexpr std::uint64_t kApplicationKind = 1;
  static constexpr std::uint64_t kWindowKind = 2;
  // How long a call waits for the X server unless setMessagingTimeout says otherwise.
  static constexpr double kDefaultTimeoutSec = 0.2;

  // `display` as $DISPLAY names it; empty: $DISPLAY itself. Nothing is opened before the first
  // call.
  explicit X11Accessibility(std::string display = {});

  // An X server with an EWMH window manager.
  bool isTrusted() override;
  // There is no permission to ask for on X11: the prompt explains what detection needs and what
  // is missing now, through the explainer.
  void promptForTrust() override;
  void setTrustExplainer(std::function<void(const std::string& text)> explain) {
    explain_ = std::move(explain);
  }
  AXElement applicationElement(int pid) override;
  // A timeout of zero or less restores the default.
  void setMessagingTimeout(const AXElement& element, double seconds) override;
  // Application: "AXWindows" (its windows, top of the stack first) and "AXFocusedWindow" (the
  // active window when it is one of them). Window: "AXMinimized" and "AXTitle". Any other
  // attribute: kAXErrorAttributeUnsupported.
  AXCopyResult copyAttribute(const AXElement& element, const std::string& attribute) override;
  // Both send an activation request for the window; un-minimising sends it only when the
  // window is minimised.
  int setMinimizedFalse(const AXElement& window) override;
  int performRaise(const AXElement& window) override;
  bool equal(const AXElement& a, const AXElement& b) override { return a == b; }

  // The messaging timeout of an element, in seconds.
  double messagingTimeout(const AXElement& element) const;
  // The element of window `id`.
  static AXElement windowElement(std::uint32_t id) { return {id, kWindowKind}; }
  // The desktop behind the elements, shared with the running applications.
  EwmhDesktop& desktop() { return desktop_; }

 private:
  Deadline deadlineFor(const AXElement& element) const {
    return deadlineAfter(messagingTimeout(element));
  }
  AXCopyResult applicationAttribute(int pid, const std::string& attribute, Deadline deadline);
  AXCopyResult windowAttribute(std::uint32_t window, const std::string& attribute,
                               Deadline deadline);

  EwmhDesktop desktop_;
  std::function<void(const std::string&)> explain_;
  MessagingTimeouts timeouts_{kDefaultTimeoutSec};
};

}  // namespace zumi
