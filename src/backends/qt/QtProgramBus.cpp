// The program's own interface on the session bus, which other programs call to ask the running
// instance for the jump to the next waiting agent or for a project by folder.
#include "backends/qt/QtProgramBus.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QTimer>
#include <QVariant>

namespace zumi {

namespace {

const QString kProgramBusConnection = QStringLiteral("zumistrip-program-bus");
// Asked for without queueing: when another instance holds the name, this one does not wait.
constexpr uint kDoNotQueue = 4;

}  // namespace

QtProgramBusObject::QtProgramBusObject(std::function<void()> nextWaiting,
                                       std::function<void(const std::string&)> open)
    : nextWaiting_(std::move(nextWaiting)), open_(std::move(open)) {}

void QtProgramBusObject::NextWaiting() {
  QTimer::singleShot(0, this, [this] {
    if (nextWaiting_) nextWaiting_();
  });
}

void QtProgramBusObject::Open(const QString& folder) {
  QTimer::singleShot(0, this, [this, path = folder.toStdString()] {
    if (open_) open_(path);
  });
}

QtProgramBus::QtProgramBus(std::function<void()> nextWaiting,
                           std::function<void(const std::string&)> open)
    : object_(std::move(nextWaiting), std::move(open)),
      connector_(QDBusConnection::SessionBus, kProgramBusConnection) {
  QObject::connect(&connector_, &QtBusConnector::connected, &object_, [this] { serve(); });
  connector_.connectLater();
}

void QtProgramBus::serve() {
  QDBusConnection connection = *connector_.connection();
  connection.registerObject(QString::fromLatin1(kProgramBusPath), &object_,
                            QDBusConnection::ExportAllSlots);
  QDBusMessage request = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
  request << QString::fromLatin1(kProgramBusName) << kDoNotQueue;
  connection.send(request);
}

// The connection itself stays open: closing it could wait for another connection being made.
// Qt hears of a registered object's end on its D-Bus thread and waits for that thread, which is
// held while any connection is being made; so the object leaves the connection first and its
// end is not reported.
QtProgramBus::~QtProgramBus() {
  if (connector_.connection()) {
    connector_.connection()->unregisterObject(QString::fromLatin1(kProgramBusPath));
    QObject::disconnect(&object_, &QObject::destroyed, nullptr, nullptr);
  }
}

CallOutcome callRunningInstance(const QString& method, const QString& folder, int timeoutMs,
                                QString& error) {
  const QDBusConnection connection = QDBusConnection::sessionBus();
  if (!connection.isConnected()) {
    error = QStringLiteral("no session bus");
    return CallOutcome::noInstance;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(
      QString::fromLatin1(kProgramBusName), QString::fromLatin1(kProgramBusPath),
      QString::fromLatin1(kProgramBusInterface), method);
  if (!folder.isEmpty()) call << folder;
  const QDBusMessage reply = connection.call(call, QDBus::Block, timeoutMs);
  if (reply.type() != QDBusMessage::ErrorMessage) return CallOutcome::asked;
  error = reply.errorMessage();
  if (reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown") ||
      reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner")) {
    return CallOutcome::noInstance;
  }
  return CallOutcome::failed;
}

}  // namespace zumi
