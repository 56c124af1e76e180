// Desktop notifications through the freedesktop notification service on the session bus.
#include "backends/qt/QtNotifications.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>
#include <QVariant>

namespace zumi {

namespace {

// Sends notices to the desktop over D-Bus and hands replies and signals back through the callbacks
// in events_. observe() stores the callbacks and starts the connection in the background; post()
// first goes through ready(), which subscribes to the service's signals before a notice is sent. A
// post is known by its token until the reply brings the service's id for it. Ids are handed on
// with the bus name of the sender, so that the ids of one service process can be told from those
// of its successor.
const QString kNotificationsConnection = QStringLiteral("zumistrip-notifications");
const QString kNotificationsService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// A post without a reply after this is reported overdue; its reply is still awaited for the
// longer time after it, so that a late notice can be closed.
constexpr int kOverdueMs = 5000;
// Counted from the call itself, so up to 115 seconds of waiting remain after the overdue report at
// 5 seconds.
constexpr int kNotifyTimeoutMs = 120000;
constexpr std::int32_t kNeverExpires = 0;
constexpr std::int32_t kServerDefault = -1;
constexpr std::int32_t kPassingMs = 3000;

QString text(const std::string& value) {
  return QString::fromStdString(value);
}

}  // namespace

// Flattens the actions into one list, in their order: two actions give four strings, id, label,
// id, label.
QStringList noticeActions(const Notice& notice) {
  QStringList actions;
  for (const NoticeAction& action : notice.actions)
    actions << text(action.id) << text(action.label);
  return actions;
}

QVariantMap noticeHints(const Notice& notice) {
  QVariantMap hints;
  if (!notice.category.empty()) hints.insert(QStringLiteral("category"), text(notice.category));
  if (!notice.desktopEntry.empty()) {
    hints.insert(QStringLiteral("desktop-entry"), text(notice.desktopEntry));
  }
  if (!notice.soundName.empty()) hints.insert(QStringLiteral("sound-name"), text(notice.soundName));
  if (notice.persistent) hints.insert(QStringLiteral("transient"), false);
  // Runs after the persistent case and replaces its value, so a notice marked both ways is
  // transient, in agreement with noticeExpiry(). With neither mark the hint is left out.
  if (notice.transient) hints.insert(QStringLiteral("transient"), true);
  return hints;
}

std::int32_t noticeExpiry(const Notice& notice) {
  if (notice.transient) return kPassingMs;
  return notice.persistent ? kNeverExpires : kServerDefault;
}

QtNotifications::QtNotifications()
    : connector_(QDBusConnection::SessionBus, kNotificationsConnection) {
  // Subscribes as soon as the bus is there, so the first post() normally finds the signals already
  // connected.
  QObject::connect(&connector_, &QtBusConnector::connected, this, [this] { ready(); });
}

QtNotifications::~QtNotifications() = default;

void QtNotifications::observe(NotificationEvents events) {
  events_ = std::move(events);
  // Connected before the first notice, which then need not wait for it.
  connector_.connectLater();
}

bool QtNotifications::ready() {
  if (!connector_.isConnected()) {
    // Connected in the background: this notice goes without, the next finds the bus.
    listening_ = false;
    // The watcher belongs to the lost connection; the next successful ready() makes one on the new
    // connection and subscribes again.
    delete watcher_;
    watcher_ = nullptr;
    connector_.connectLater();
    return false;
  }
  if (listening_) return true;
  QDBusConnection connection = *connector_.connection();
  // Kept when subscribing below fails, so a retry does not add a second watcher that would report
  // each owner change twice.
  if (watcher_ == nullptr) {
    watcher_ = new QDBusServiceWatcher(kNotificationsService, connection,
                                       QDBusServiceWatcher::WatchForOwnerChange, this);
    QObject::connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
                     &QtNotifications::ownerChanged);
  }
  listening_ =
      connection.connect(kNotificationsService, kPath, kInterface, QStringLiteral("ActionInvoked"),
                         this, SLOT(actionInvoked(uint, QString, QDBusMessage))) &&
      connection.connect(kNotificationsService, kPath, kInterface,
                         QStringLiteral("NotificationClosed"), this,
                         SLOT(notificationClosed(uint, uint, QDBusMessage)));
  return listening_;
}

// Without the bus, replied runs with no id before this method returns, so the caller must have
// recorded the token beforehand. Otherwise it runs later, from the event loop.
void QtNotifications::post(std::uint64_t token, const Notice& notice, std::uint32_t replaces) {
  if (!ready()) {
    if (events_.replied) events_.replied(token, std::nullopt, {});
    return;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(kNotificationsService, kPath, kInterface,
                                                     QStringLiteral("Notify"));
  // Notify fixes the order and the D-Bus types of these arguments, hence the cast to uint for the
  // replaced id and the 32-bit expiry at the end.
  call << text(notice.appName) << static_cast<uint>(replaces) << QString() << text(notice.summary)
       << text(notice.body) << noticeActions(notice) << noticeHints(notice) << noticeExpiry(notice);
  auto* watcher =
      new QDBusPendingCallWatcher(connector_.connection()->asyncCall(call, kNotifyTimeoutMs), this);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this,
                   [this, token](QDBusPendingCallWatcher* finished) {
                     const QDBusPendingReply<uint> reply = *finished;
                     finished->deleteLater();
                     if (!events_.replied) return;
                     // A timeout arrives here as an error too, and is reported like a refusal: the
                     // token without an id.
                     if (reply.isError()) {
                       events_.replied(token, std::nullopt, {});
                     } else {
                       events_.replied(token, reply.value(), reply.reply().service().toStdString());
                     }
                   });
  // The watcher is the timer's context, so deleting it after the reply also cancels the overdue
  // report. The isFinished() test covers a reply that has come while the deletion is still
  // pending.
  QTimer::singleShot(kOverdueMs, watcher, [this, token, watcher] {
    if (!watcher->isFinished() && events_.overdue) events_.overdue(token);
  });
}

// Unlike post(), this neither starts a connection nor reports back: without the bus the request is
// dropped.
void QtNotifications::close(std::uint32_t id) {
  if (!connector_.isConnected()) return;
  QDBusMessage call = QDBusMessage::createMethodCall(kNotificationsService, kPath, kInterface,
                                                     QStringLiteral("CloseNotification"));
  call << static_cast<uint>(id);
  connector_.connection()->send(call);
}

void QtNotifications::actionInvoked(uint id, const QString& action, const QDBusMessage& message) {
  if (events_.actionInvoked) {
    events_.actionInvoked(id, action.toStdString(), message.service().toStdString());
  }
}

void QtNotifications::notificationClosed(uint id, uint, const QDBusMessage& message) {
  if (events_.closed) events_.closed(id, message.service().toStdString());
}

// The new owner is empty when the service has left the bus without a successor.
void QtNotifications::ownerChanged(const QString&, const QString&, const QString& newOwner) {
  if (events_.ownerChanged) events_.ownerChanged(newOwner.toStdString());
}

}  // namespace zumi
