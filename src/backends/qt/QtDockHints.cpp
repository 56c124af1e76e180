// Marks a Qt top-level window as the strip's dock on X11.
#include "backends/qt/QtDockHints.h"

#include <QGuiApplication>
#include <QWidget>

#include "backends/x11/DockHints.h"

namespace zumi {

bool markAsDock(QWidget& window) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || !window.testAttribute(Qt::WA_WState_Created)) return false;
  return applyDockHints(x11->connection(), static_cast<xcb_window_t>(window.winId()));
}

}  // namespace zumi
