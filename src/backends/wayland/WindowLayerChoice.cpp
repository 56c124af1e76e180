// Choosing the window layer at start-up.
#include "backends/wayland/WindowLayerChoice.h"

namespace zumi {

WindowLayer chooseWindowLayer(const char* waylandDisplay,
                              const std::function<bool()>& offersManager) {
  if (waylandDisplay == nullptr || waylandDisplay[0] == '\0') return WindowLayer::x11;
  return offersManager() ? WindowLayer::wayland : WindowLayer::x11;
}

}  // namespace zumi
