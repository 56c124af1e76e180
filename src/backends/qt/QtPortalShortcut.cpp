// A global shortcut through the XDG desktop portal's GlobalShortcuts interface: a session, the
// one shortcut bound with a suggested trigger the desktop lets the user change, and its
// activations.
#include "backends/qt/QtPortalShortcut.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QList>
#include <QVariant>

namespace zumi {

namespace {

// Registers one global shortcut with the desktop portal in a chain of asynchronous steps. start()
// connects to the bus, createSession() asks for a session, sessionCreated() stores its handle and
// calls bind(), and shortcutsBound() reads the trigger the desktop chose. The portal answers each
// request twice: the method call returns at once, and the result follows as a Response signal on a
// request object, so the signal is subscribed to before the call. From then on shortcutActivated()
// runs the callback for presses in this session.
const QString kPortalConnection = QStringLiteral("zumistrip-portal");
const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
constexpr int kPortalTimeoutMs = 5000;

}  // namespace

// One entry of the portal's a(sa{sv}) list of shortcuts.
struct PortalShortcut {
  QString id;
  QVariantMap properties;
};

// Writes the id and then the properties as one D-Bus structure; the reading operator below must
// take them in the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
  argument.beginStructure();
  argument << shortcut.id << shortcut.properties;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
  argument.beginStructure();
  argument >> shortcut.id >> shortcut.properties;
  argument.endStructure();
  return argument;
}

}  // namespace zumi

// Lets a PortalShortcut travel in a QVariant. It has to stand outside the namespace and before the
// type is registered with D-Bus.
Q_DECLARE_METATYPE(zumi::PortalShortcut)

namespace zumi {

QtPortalShortcut::QtPortalShortcut(QString description, std::function<void()> activated,
                                   std::function<void()> unavailable)
    : connector_(QDBusConnection::SessionBus, kPortalConnection),
      description_(std::move(description)),
      activated_(std::move(activated)),
      unavailable_(std::move(unavailable)) {
  // Both the entry and the list of entries must be registered before bind() sends the list, or
  // QtDBus cannot marshal it.
  qDBusRegisterMetaType<PortalShortcut>();
  qDBusRegisterMetaType<QList<PortalShortcut>>();
}

// The connection stays open: closing it could wait for another connection being made.
QtPortalShortcut::~QtPortalShortcut() = default;

// Dereferences the connection without a test, so it may be called only once the connector has
// announced it; the steps that use it all start from that signal.
QDBusConnection QtPortalShortcut::bus() const {
  return *connector_.connection();
}

// Computes the request path the portal derives from the caller's bus name and token: for :1.42 and
// zumistrip_bind it ends in /request/1_42/zumistrip_bind. Subscribing only after the call could
// miss a quick answer.
QString QtPortalShortcut::listenForResponse(const QString& token, const char* slot) {
  QString sender = bus().baseService().mid(1);
  sender.replace(QLatin1Char('.'), QLatin1Char('_'));
  const QString path =
      kPortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
  bus().connect(kPortal, path, kRequest, QStringLiteral("Response"), this, slot);
  return path;
}

void QtPortalShortcut::start() {
  // Both connections fire once, so a later announcement by the connector does not start a second
  // session.
  QObject::connect(&connector_, &QtBusConnector::connected, this, &QtPortalShortcut::createSession,
                   Qt::SingleShotConnection);
  QObject::connect(&connector_, &QtBusConnector::failed, this, &QtPortalShortcut::giveUp,
                   Qt::SingleShotConnection);
  connector_.connectLater();
}

void QtPortalShortcut::createSession() {
  bus().connect(kPortal, kPortalPath, kShortcuts, QStringLiteral("Activated"), this,
                SLOT(shortcutActivated(QDBusMessage)));
  const QString token = QStringLiteral("zumistrip_session");
  listenForResponse(token, SLOT(sessionCreated(uint, QVariantMap)));
  QDBusMessage call = QDBusMessage::createMethodCall(kPortal, kPortalPath, kShortcuts,
                                                     QStringLiteral("CreateSession"));
  call << QVariantMap{{QStringLiteral("handle_token"), token},
                      {QStringLiteral("session_handle_token"), QStringLiteral("zumistrip")}};
  auto* watcher = new QDBusPendingCallWatcher(bus().asyncCall(call, kPortalTimeoutMs), this);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this,
                   [this](QDBusPendingCallWatcher* finished) {
                     finished->deleteLater();
                     // Success here only means the request was accepted; the session itself comes
                     // to sessionCreated(). An error, such as no portal, no such interface or no
                     // reply within the timeout, ends the attempt.
                     if (QDBusPendingReply<QDBusObjectPath>(*finished).isError()) giveUp();
                   });
}

void QtPortalShortcut::sessionCreated(uint response, const QVariantMap& results) {
  // A nonzero response means the request was cancelled or failed. Once a handle is stored, a
  // further response is ignored, so bind() runs once.
  if (response != 0 || !session_.isEmpty()) return;
  const QVariant handle = results.value(QStringLiteral("session_handle"));
  // The handle may arrive as an object path or as a plain string; either way it is kept as a
  // string, to be compared with the session of each activation.
  session_ = handle.canConvert<QDBusObjectPath>() && handle.typeId() != QMetaType::QString
                 ? handle.value<QDBusObjectPath>().path()
                 : handle.toString();
  if (!session_.isEmpty()) bind();
}

void QtPortalShortcut::bind() {
  const QString token = QStringLiteral("zumistrip_bind");
  listenForResponse(token, SLOT(shortcutsBound(uint, QVariantMap)));
  const QList<PortalShortcut> shortcuts = {
      {QString::fromLatin1(kPortalShortcutId),
       {{QStringLiteral("description"), description_},
        {QStringLiteral("preferred_trigger"), QString::fromLatin1(kPortalPreferredTrigger)}}}};
  QDBusMessage call = QDBusMessage::createMethodCall(kPortal, kPortalPath, kShortcuts,
                                                     QStringLiteral("BindShortcuts"));
  // The order is fixed by BindShortcuts: session, shortcuts, parent window, options. The session
  // goes out as an object path, not as the string it is stored as.
  call << QVariant::fromValue(QDBusObjectPath(session_)) << QVariant::fromValue(shortcuts)
       << QString() << QVariantMap{{QStringLiteral("handle_token"), token}};
  auto* watcher = new QDBusPendingCallWatcher(bus().asyncCall(call, kPortalTimeoutMs), this);
  // Only disposes of the watcher; the result of binding arrives at shortcutsBound().
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this,
                   [](QDBusPendingCallWatcher* finished) { finished->deleteLater(); });
}

void QtPortalShortcut::shortcutsBound(uint response, const QVariantMap& results) {
  if (response != 0) return;
  const QVariant list = results.value(QStringLiteral("shortcuts"));
  // QtDBus delivers a nested list of structures still packed in a QDBusArgument, which the cast
  // below unpacks with the reading operator above. A value of another kind leaves the trigger
  // unchanged.
  if (!list.canConvert<QDBusArgument>()) return;
  const auto bound = qdbus_cast<QList<PortalShortcut>>(list.value<QDBusArgument>());
  for (const PortalShortcut& shortcut : bound) {
    if (shortcut.id != QString::fromLatin1(kPortalShortcutId)) continue;
    trigger_ =
        shortcut.properties.value(QStringLiteral("trigger_description")).toString().toStdString();
  }
}

void QtPortalShortcut::shortcutActivated(const QDBusMessage& message) {
  const QList<QVariant> arguments = message.arguments();
  // Only the session and the id are read; the timestamp and options that follow are not needed.
  if (arguments.size() < 2) return;
  const QString session = arguments[0].value<QDBusObjectPath>().path();
  // The signal is subscribed to for the whole portal object, so activations are matched by both
  // session and id before the callback runs.
  if (session != session_ || arguments[1].toString() != QString::fromLatin1(kPortalShortcutId)) {
    return;
  }
  if (activated_) activated_();
}

// Reached from a failed connection or a failed CreateSession call. The flag is set before the
// callback runs, so even a call back into this method cannot report twice.
void QtPortalShortcut::giveUp() {
  if (gaveUp_) return;
  gaveUp_ = true;
  if (unavailable_) unavailable_();
}

}  // namespace zumi
