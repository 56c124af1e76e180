// Window detection in a GNOME session: the shell extension first, the session's own layer else.
#include "backends/gnome/ExtensionFirstAccessibility.h"

#include <string_view>

namespace zumi {

// Routes each accessibility call to one of two layers. Trust and new application elements depend
// on whether the extension answers at that moment, while calls on an existing element go by its
// kind, so it stays with the layer that made it. isGnomeDesktop stands apart and only parses the
// desktop list.
bool isGnomeDesktop(const char* currentDesktop) {
  if (currentDesktop == nullptr) return false;
  std::string_view rest(currentDesktop);
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    // Whole entries are compared: "ubuntu:GNOME" gives "ubuntu", then "GNOME" and true. With no
    // colon left, substr takes all that remains.
    if (rest.substr(0, colon) == "GNOME") return true;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return false;
}

bool ExtensionFirstAccessibility::isTrusted() {
  if (extension_.isTrusted()) return true;
  // The fallback is not asked here, since its own yes would not cover native Wayland windows.
  if (session_.gnome && session_.wayland) return false;
  return fallback_.isTrusted();
}

void ExtensionFirstAccessibility::promptForTrust() {
  if (extension_.isTrusted()) return;
  if (session_.gnome && offer_) {
    offer_();
    return;
  }
  fallback_.promptForTrust();
}

AXElement ExtensionFirstAccessibility::applicationElement(int pid) {
  return extension_.isTrusted() ? extension_.applicationElement(pid)
                                : fallback_.applicationElement(pid);
}

void ExtensionFirstAccessibility::setMessagingTimeout(const AXElement& element, double seconds) {
  owner(element).setMessagingTimeout(element, seconds);
}

AXCopyResult ExtensionFirstAccessibility::copyAttribute(const AXElement& element,
                                                        const std::string& attribute) {
  return owner(element).copyAttribute(element, attribute);
}

int ExtensionFirstAccessibility::setMinimizedFalse(const AXElement& window) {
  return owner(window).setMinimizedFalse(window);
}

int ExtensionFirstAccessibility::performRaise(const AXElement& window) {
  return owner(window).performRaise(window);
}

bool ExtensionFirstAccessibility::equal(const AXElement& a, const AXElement& b) {
  // This test comes first because owner looks at a alone, so a mixed pair would reach a layer that
  // made only one of the two.
  if (isExtensions(a) != isExtensions(b)) return false;
  return owner(a).equal(a, b);
}

}  // namespace zumi
