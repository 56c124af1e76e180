// A private session bus for a test program: a dbus-daemon started at once and killed at the end.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QtGlobal>

namespace zumi::test {

// Starts the daemon and points DBUS_SESSION_BUS_ADDRESS at it, so that what the tests start never
// meets a real desktop.
class PrivateSessionBus {
 public:
  PrivateSessionBus() {
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--nosyslog"), QStringLiteral("--print-address=1")});
    if (!daemon_.waitForStarted() || !daemon_.waitForReadyRead(10000)) return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", daemon_.readLine().trimmed());
    started_ = true;
  }
  ~PrivateSessionBus() {
    daemon_.kill();
    daemon_.waitForFinished();
  }
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

  // Whether the daemon came up and gave its address.
  bool started() const { return started_; }
  qint64 processId() const { return daemon_.processId(); }

 private:
  QProcess daemon_;
  bool started_ = false;
};

}  // namespace zumi::test
