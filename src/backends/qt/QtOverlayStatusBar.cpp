// The status bar through XWayland on a compositor that places X11 windows itself.
#include "backends/qt/QtOverlayStatusBar.h"

#include "backends/qt/QtStatusItem.h"

namespace zumi {

std::unique_ptr<StatusItem> QtOverlayStatusBar::create(const std::string& autosaveName) {
  std::unique_ptr<StatusItem> item = bar_.create(autosaveName);
  if (auto* qtItem = dynamic_cast<QtStatusItem*>(item.get())) {
    if (QWidget* window = qtItem->stripWindow()) {
      // Changing the flags hides a shown window; it is shown again as an override-redirect one.
      const bool shown = window->isVisible();
      window->setWindowFlag(Qt::X11BypassWindowManagerHint, true);
      if (shown) window->show();
    }
  }
  return item;
}

}  // namespace zumi
