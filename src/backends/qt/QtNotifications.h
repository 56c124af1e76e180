// Desktop notifications through the freedesktop notification service on the session bus.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <cstdint>
#include <map>
#include <string>

#include "platform/Notifications.h"

namespace zumi {

// The arguments of org.freedesktop.Notifications.Notify for `notice` (its app name, icon,
// summary and body aside): the actions as key and label pairs, the hints, the expiry.
QStringList noticeActions(const Notice& notice);
QVariantMap noticeHints(const Notice& notice);
std::int32_t noticeExpiry(const Notice& notice);

class QtNotifications final : public QObject, public Notifications {
  Q_OBJECT

 public:
  QtNotifications();
  ~QtNotifications() override;

  void observe(NotificationEvents events) override;
  void post(const Notice& notice) override;
  void withdraw(const std::string& key) override;

 private slots:
  void actionInvoked(uint id, const QString& action);
  void notificationClosed(uint id, uint reason);

 private:
  // The session bus, connected afresh when an earlier attempt found none.
  bool ready();
  void posted(const std::string& key, std::uint64_t serial, uint id);
  void refused(const std::string& key, std::uint64_t serial);
  void close(uint id);

  NotificationEvents events_;
  bool listening_ = false;
  std::uint64_t lastSerial_ = 0;
  std::map<std::string, std::uint64_t> wanted_;  // key to the serial of its latest post
  std::map<std::string, uint> ids_;              // key to the server's id of its shown notice
  std::map<uint, std::string> keys_;
};

}  // namespace zumi
