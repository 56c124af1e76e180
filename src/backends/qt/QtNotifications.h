// Desktop notifications through the freedesktop notification service on the session bus.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <cstdint>
#include <string>

#include "backends/qt/QtBusConnector.h"
#include "platform/Notifications.h"

namespace zumi {

// The arguments of org.freedesktop.Notifications.Notify for `notice` (its app name, icon,
// summary and body aside): the actions as key and label pairs, the hints, the expiry.
QStringList noticeActions(const Notice& notice);
QVariantMap noticeHints(const Notice& notice);
std::int32_t noticeExpiry(const Notice& notice);

// Carries the calls and signals of the service; the ids are the caller's to keep.
class QtNotifications final : public QObject, public Notifications {
  Q_OBJECT

 public:
  QtNotifications();
  ~QtNotifications() override;

  void observe(NotificationEvents events) override;
  void post(std::uint64_t token, const Notice& notice, std::uint32_t replaces) override;
  void close(std::uint32_t id) override;

 private slots:
  void actionInvoked(uint id, const QString& action, const QDBusMessage& message);
  void notificationClosed(uint id, uint reason, const QDBusMessage& message);
  void ownerChanged(const QString& service, const QString& oldOwner, const QString& newOwner);

 private:
  // Whether the session bus is there and its signals are listened to. Without it, a connection
  // is started in the background and the caller goes on without waiting.
  bool ready();

  QtBusConnector connector_;  // the session bus, connected in the background
  NotificationEvents events_;
  bool listening_ = false;
  QDBusServiceWatcher* watcher_ = nullptr;
};

}  // namespace zumi
