// Wake and return of the user's session, as logind reports them on the system bus.
#pragma once

#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

#include "backends/qt/QtBusConnector.h"

class QDBusError;

namespace zumi {

// Whether a PropertiesChanged signal of `interface` says that a logind session became active.
bool sessionBecameActive(const QString& interface, const QVariantMap& changed);

class QtLogindWatcher final : public QObject {
  Q_OBJECT

 public:
  // Listens on the system bus when there is one; without it nothing is ever reported. The bus
  // is connected to in the background: nothing here waits for it. When the bus goes away (it
  // restarted), it is connected to again, after 1 s, then 2 s, 4 s ... at most a minute apart,
  // until it answers, and listened to as before.
  QtLogindWatcher(std::function<void()> didWake, std::function<void()> sessionDidBecomeActive);
  ~QtLogindWatcher() override;

 public slots:
  // org.freedesktop.login1.Manager.PrepareForSleep: false means the machine has woken.
  void prepareForSleep(bool start);
  // org.freedesktop.DBus.Properties.PropertiesChanged of this user's session.
  void sessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                const QStringList& invalidated);

 private slots:
  // org.freedesktop.DBus.Local.Disconnected: the bus went away.
  void busLost();
  void sessionFound(const QDBusObjectPath& path);
  void sessionByPidMissing(const QDBusError& error);
  void sessionByIdMissing(const QDBusError& error);

 private:
  void listen();
  void listenToSession(const QString& path);
  void retry();

  QtBusConnector connector_;
  std::function<void()> didWake_;
  std::function<void()> sessionDidBecomeActive_;
  QString sessionPath_;
  bool lost_ = false;  // the bus went away; attempts go on until it is back
  int retryDelayMs_ = 0;
};

}  // namespace zumi
