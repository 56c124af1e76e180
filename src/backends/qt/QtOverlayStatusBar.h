// The status bar through XWayland on a compositor that places X11 windows itself.
#pragma once

#include "backends/qt/QtStatusBar.h"
#include "platform/StatusBar.h"

namespace zumi {

// Makes each strip an override-redirect window: a Wayland compositor such as sway centres the
// strip as a floating window and focuses it, while XWayland shows an override-redirect window
// where the strip puts it, above the windows, and the compositor gives it no focus (it is a
// utility window). Otherwise as QtStatusBar.
class QtOverlayStatusBar final : public StatusBar {
 public:
  explicit QtOverlayStatusBar(QtStatusBar& bar) : bar_(bar) {}
  std::unique_ptr<StatusItem> create(const std::string& autosaveName) override;
  void remove(std::unique_ptr<StatusItem> item) override { bar_.remove(std::move(item)); }
  std::optional<double> mainScreenWidth() override { return bar_.mainScreenWidth(); }

 private:
  QtStatusBar& bar_;
};

}  // namespace zumi
