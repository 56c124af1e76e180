// A named connection to the session bus made on a helper thread, so that a bus that accepts but
// does not answer never holds up the main loop.
#include "backends/qt/QtBusConnect.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QMetaObject>
#include <QPointer>
#include <thread>

namespace zumi {

void connectSessionInBackground(const QString& name, QObject* context,
                                std::function<void(bool connected)> done) {
  QPointer<QObject> guard(context);
  std::thread([name, guard, done = std::move(done)] {
    const bool connected =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, name).isConnected();
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) return;
    QMetaObject::invokeMethod(
        application,
        [guard, done, connected] {
          if (guard) done(connected);
        },
        Qt::QueuedConnection);
  }).detach();
}

}  // namespace zumi
