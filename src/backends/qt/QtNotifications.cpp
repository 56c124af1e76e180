// Desktop notifications through the freedesktop notification service on the session bus.
#include "backends/qt/QtNotifications.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariant>

namespace zumi {

namespace {

const QString kConnection = QStringLiteral("zumistrip-notifications");
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// A server that does not answer within this counts as refusing; the default is 25 s.
constexpr int kCallTimeoutMs = 5000;
constexpr std::int32_t kNeverExpires = 0;
constexpr std::int32_t kServerDefault = -1;

QString text(const std::string& value) {
  return QString::fromStdString(value);
}

QDBusConnection bus() {
  return QDBusConnection(kConnection);
}

}  // namespace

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
  return hints;
}

std::int32_t noticeExpiry(const Notice& notice) {
  return notice.persistent ? kNeverExpires : kServerDefault;
}

QtNotifications::QtNotifications() = default;

QtNotifications::~QtNotifications() {
  QDBusConnection::disconnectFromBus(kConnection);
}

void QtNotifications::observe(NotificationEvents events) {
  events_ = std::move(events);
}

bool QtNotifications::ready() {
  if (bus().isConnected() && listening_) return true;
  if (!bus().isConnected()) {
    // A connection that failed stays failed; a new one finds a bus that has come up since.
    QDBusConnection::disconnectFromBus(kConnection);
    if (!QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnection).isConnected()) {
      return false;
    }
  }
  QDBusConnection connection = bus();
  listening_ = connection.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"),
                                  this, SLOT(actionInvoked(uint, QString))) &&
               connection.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"),
                                  this, SLOT(notificationClosed(uint, uint)));
  return listening_;
}

void QtNotifications::post(const Notice& notice) {
  const std::uint64_t serial = ++lastSerial_;
  wanted_[notice.key] = serial;
  if (!ready()) {
    refused(notice.key, serial);
    return;
  }
  const auto shown = ids_.find(notice.key);
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  call << text(notice.appName) << static_cast<uint>(shown == ids_.end() ? 0 : shown->second)
       << QString() << text(notice.summary) << text(notice.body) << noticeActions(notice)
       << noticeHints(notice) << noticeExpiry(notice);
  auto* watcher = new QDBusPendingCallWatcher(bus().asyncCall(call, kCallTimeoutMs), this);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this,
                   [this, key = notice.key, serial](QDBusPendingCallWatcher* finished) {
                     const QDBusPendingReply<uint> reply = *finished;
                     finished->deleteLater();
                     if (reply.isError()) {
                       refused(key, serial);
                     } else {
                       posted(key, serial, reply.value());
                     }
                   });
}

void QtNotifications::posted(const std::string& key, std::uint64_t serial, uint id) {
  const auto wanted = wanted_.find(key);
  if (wanted == wanted_.end() || wanted->second != serial) {
    // Withdrawn or posted anew while the server answered: this one is not wanted any more.
    const auto shown = ids_.find(key);
    if (shown == ids_.end() || shown->second != id) close(id);
    return;
  }
  wanted_.erase(wanted);
  if (const auto old = ids_.find(key); old != ids_.end() && old->second != id) {
    keys_.erase(old->second);
  }
  ids_[key] = id;
  keys_[id] = key;
}

void QtNotifications::refused(const std::string& key, std::uint64_t serial) {
  const auto wanted = wanted_.find(key);
  if (wanted == wanted_.end() || wanted->second != serial) return;
  wanted_.erase(wanted);
  if (events_.failed) events_.failed(key);
}

void QtNotifications::withdraw(const std::string& key) {
  wanted_.erase(key);
  const auto shown = ids_.find(key);
  if (shown == ids_.end()) return;
  const uint id = shown->second;
  ids_.erase(shown);
  keys_.erase(id);
  close(id);
}

void QtNotifications::close(uint id) {
  if (!bus().isConnected()) return;
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                     QStringLiteral("CloseNotification"));
  call << id;
  bus().send(call);
}

void QtNotifications::actionInvoked(uint id, const QString& action) {
  const auto found = keys_.find(id);
  if (found == keys_.end()) return;
  const std::string key = found->second;
  if (events_.actionInvoked) events_.actionInvoked(key, action.toStdString());
}

void QtNotifications::notificationClosed(uint id, uint) {
  const auto found = keys_.find(id);
  if (found == keys_.end()) return;
  const std::string key = found->second;
  keys_.erase(found);
  ids_.erase(key);
  if (events_.closed) events_.closed(key);
}

}  // namespace zumi
