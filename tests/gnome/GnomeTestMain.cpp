// The GNOME tests' main: a private session bus of their own (a dbus-daemon started here and
// stopped at the end), so the stand-in extension never meets a real desktop.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>

int main(int argc, char** argv) {
  QProcess daemon;
  daemon.start(QStringLiteral("dbus-daemon"),
               {QStringLiteral("--session"), QStringLiteral("--nofork"),
                QStringLiteral("--nosyslog"), QStringLiteral("--print-address=1")});
  if (!daemon.waitForStarted() || !daemon.waitForReadyRead(10000)) {
    std::fprintf(stderr, "no private session bus: dbus-daemon did not start\n");
    return 1;
  }
  const QByteArray address = daemon.readLine().trimmed();
  qputenv("DBUS_SESSION_BUS_ADDRESS", address);
  int result = 0;
  {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    result = RUN_ALL_TESTS();
  }
  daemon.terminate();
  daemon.waitForFinished();
  return result;
}
