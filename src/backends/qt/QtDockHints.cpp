// Marks a Qt top-level window as the strip's dock on X11.
#include "backends/qt/QtDockHints.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include "backends/x11/DockHints.h"

namespace zumi {

namespace {

// Asks for every desktop once the window manager has mapped the widget's native window.
class AllDesktopsOnMap final : public QObject, public QAbstractNativeEventFilter {
 public:
  // The widget is the QObject parent, so it deletes this filter with itself and `markAsDock` can
  // find it among the children.
  AllDesktopsOnMap(QWidget& widget, xcb_connection_t* connection)
      : QObject(&widget), widget_(&widget), connection_(connection) {
    qGuiApp->installNativeEventFilter(this);
  }
  ~AllDesktopsOnMap() override { qGuiApp->removeNativeEventFilter(this); }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || widget_ == nullptr) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit of the type marks an event sent by another client; masking it off lets both
    // kinds match. For example, 147 & 0x7F is 19, the map notification.
    if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY) return false;
    const auto* mapped = static_cast<const xcb_map_notify_event_t*>(message);
    // The id is read at each event, so a native window that was recreated still matches.
    if (mapped->window == static_cast<xcb_window_t>(widget_->winId()))
      requestAllDesktops(connection_, mapped->window);
    return false;
  }

 private:
  QPointer<QWidget> widget_;
  xcb_connection_t* connection_;
};

}  // namespace

bool markAsDock(QWidget& window) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  // Checked before `winId`, which would otherwise create the native window itself.
  if (x11 == nullptr || !window.testAttribute(Qt::WA_WState_Created)) return false;
  // One filter per window, so marking it again does not multiply the requests.
  if (window.findChild<AllDesktopsOnMap*>(QString(), Qt::FindDirectChildrenOnly) == nullptr)
    new AllDesktopsOnMap(window, x11->connection());
  return applyDockHints(x11->connection(), static_cast<xcb_window_t>(window.winId()));
}

}  // namespace zumi
