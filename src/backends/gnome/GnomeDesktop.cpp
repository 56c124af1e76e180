// Whether the session is GNOME's, and when the extension's window layer is the one to use there.
#include "backends/gnome/GnomeDesktop.h"

#include <string_view>

namespace zumi {

bool isGnomeDesktop(const char* currentDesktop) {
  if (currentDesktop == nullptr) return false;
  std::string_view rest(currentDesktop);
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    if (rest.substr(0, colon) == "GNOME") return true;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return false;
}

bool extensionLayerServes(bool extensionAnswers, const char* currentDesktop,
                          const char* waylandDisplay) {
  if (extensionAnswers) return true;
  const bool wayland = waylandDisplay != nullptr && waylandDisplay[0] != '\0';
  return wayland && isGnomeDesktop(currentDesktop);
}

}  // namespace zumi
