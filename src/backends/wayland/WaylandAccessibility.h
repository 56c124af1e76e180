// Accessibility over the foreign-toplevel protocol: the editor's toplevels, focus, minimised state.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backends/wayland/WaylandDesktop.h"
#include "platform/Accessibility.h"
#include "platform/MessagingTimeouts.h"

namespace zumi {

// An application is a process id; its windows are the toplevels whose app id names the
// application (see isApplicationAppId), since the protocol tells no process. "AXFocusedWindow"
// is the activated toplevel when it is one of them, "AXMinimized" the minimized state, "AXTitle"
// the title; un-minimising is an unset_minimized request, raising an activate request on the
// seat. Trusted means: a compositor that offers the toplevel manager.
class WaylandAccessibility final : public Accessibility {
 public:
  // The kinds of element: `token` is a process id or this program's number of a toplevel.
  static constexpr std::uint64_t kApplicationKind = 1;
  static constexpr std::uint64_t kWindowKind = 2;
  // How long a call waits for the compositor unless setMessagingTimeout says otherwise.
  static constexpr double kDefaultTimeoutSec = 0.2;

  // The application name a process runs under ("code"); absent when it cannot be told.
  using ApplicationNameOf = std::function<std::optional<std::string>(int pid)>;

  // `display` as for WaylandDesktop. Nothing is opened before the first call.
  explicit WaylandAccessibility(ApplicationNameOf nameOf, std::string display = {});

  bool isTrusted() override;
  // There is no permission to ask for: the compositor offers the protocol or it does not.
  void promptForTrust() override {}
  AXElement applicationElement(int pid) override;
  // A timeout of zero or less restores the default.
  void setMessagingTimeout(const AXElement& element, double seconds) override;
  // Application: "AXWindows" (the most recently activated first) and "AXFocusedWindow".
  // Window: "AXMinimized" and "AXTitle". Any other attribute: kAXErrorAttributeUnsupported.
  AXCopyResult copyAttribute(const AXElement& element, const std::string& attribute) override;
  // Un-minimising sends its request only when the toplevel is minimised.
  int setMinimizedFalse(const AXElement& window) override;
  int performRaise(const AXElement& window) override;
  bool equal(const AXElement& a, const AXElement& b) override { return a == b; }

  double messagingTimeout(const AXElement& element) const;
  static AXElement windowElement(std::uint64_t toplevel) { return {toplevel, kWindowKind}; }

  // The toplevels of the application with process `pid`, fresh from the compositor within the
  // application element's timeout; the code says why there are none when the read failed.
  std::pair<int, std::vector<Toplevel>> windowsOf(int pid);
  // The activated toplevel, as of the last read.
  std::optional<Toplevel> activated() const { return desktop_.toplevels().activated(); }
  WaylandDesktop& desktop() { return desktop_; }

 private:
  Deadline deadlineFor(const AXElement& element) const {
    return deadlineAfter(messagingTimeout(element));
  }
  std::optional<std::string> nameOf(int pid);
  std::vector<Toplevel> windowsNamed(const std::optional<std::string>& name) const;
  AXCopyResult applicationAttribute(int pid, const std::string& attribute, Deadline until);
  AXCopyResult windowAttribute(std::uint64_t toplevel, const std::string& attribute,
                               Deadline until);

  ApplicationNameOf nameOf_;
  WaylandDesktop desktop_;
  std::map<int, std::string> names_;  // by process id
  MessagingTimeouts timeouts_{kDefaultTimeoutSec};
};

}  // namespace zumi
