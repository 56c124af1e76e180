// Window detection in a GNOME session: through the project's shell extension while it answers,
// otherwise through the layer the session has anyway.
#pragma once

#include <functional>
#include <string>

#include "backends/gnome/GnomeAccessibility.h"
#include "platform/Accessibility.h"

namespace zumi {

// Asks the extension's layer while the extension is on the bus, and `fallback` (EWMH, also
// through XWayland) while it is not, so turning the extension off or restarting the shell only
// changes which layer answers. Elements carry their layer's kind: one kept across a change is
// passed to the layer that made it, which refuses it when it no longer knows it.
// In a Wayland session without the extension the editor's native windows cannot be seen, so
// detection counts as not trusted there, and asking for trust runs `offer` (explain, enable).
class ExtensionFirstAccessibility final : public Accessibility {
 public:
  struct Session {
    bool gnome = false;    // XDG_CURRENT_DESKTOP names GNOME
    bool wayland = false;  // a Wayland session
  };

  ExtensionFirstAccessibility(GnomeAccessibility& extension, Accessibility& fallback,
                              Session session, std::function<void()> offer)
      : extension_(extension), fallback_(fallback), session_(session), offer_(std::move(offer)) {}

  bool isTrusted() override;
  void promptForTrust() override;
  AXElement applicationElement(int pid) override;
  void setMessagingTimeout(const AXElement& element, double seconds) override;
  AXCopyResult copyAttribute(const AXElement& element, const std::string& attribute) override;
  int setMinimizedFalse(const AXElement& window) override;
  int performRaise(const AXElement& window) override;
  bool equal(const AXElement& a, const AXElement& b) override;

 private:
  static bool isExtensions(const AXElement& element) {
    return element.kind == GnomeAccessibility::kApplicationKind ||
           element.kind == GnomeAccessibility::kWindowKind;
  }
  Accessibility& owner(const AXElement& element) {
    return isExtensions(element) ? static_cast<Accessibility&>(extension_) : fallback_;
  }

  GnomeAccessibility& extension_;
  Accessibility& fallback_;
  Session session_;
  std::function<void()> offer_;
};

// Whether XDG_CURRENT_DESKTOP (a colon-separated list such as "ubuntu:GNOME") names GNOME.
bool isGnomeDesktop(const char* currentDesktop);

}  // namespace zumi
