// Strip surfaces on Qt: strip windows on the primary screen.
#pragma once

#include "platform/StripSurface.h"

namespace zumi {

class QtStripSurfaces final : public StripSurfaces {
 public:
  // With `overlay`, each strip is an override-redirect window: a Wayland compositor such as sway
  // centres the strip as a floating X11 window and focuses it, while XWayland shows an
  // override-redirect window where the strip puts it, above the windows, and the compositor gives
  // it no focus (it is a utility window).
  explicit QtStripSurfaces(bool overlay = false) : overlay_(overlay) {}
  std::unique_ptr<StripSurface> create() override;
  std::optional<double> mainScreenWidth() override;
  std::string dragKeyName() override { return "Super"; }

 private:
  bool overlay_;
};

}  // namespace zumi
