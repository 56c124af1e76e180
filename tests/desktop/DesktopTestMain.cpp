// The desktop assembly tests' main: an offscreen QApplication without any display, its settings
// in a temporary directory, and a private session bus of its own (a dbus-daemon started here and
// stopped at the end), whose process a test may stop and continue.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "DesktopTestBus.h"

namespace zumi::test {

qint64 sessionBusProcess = 0;

}  // namespace zumi::test

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP"}) unsetenv(name);
  QTemporaryDir config;
  if (!config.isValid()) return 1;
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  qputenv("GSETTINGS_BACKEND", "memory");
  QProcess daemon;
  daemon.start(QStringLiteral("dbus-daemon"),
               {QStringLiteral("--session"), QStringLiteral("--nofork"),
                QStringLiteral("--nosyslog"), QStringLiteral("--print-address=1")});
  if (!daemon.waitForStarted() || !daemon.waitForReadyRead(10000)) {
    std::fprintf(stderr, "no private session bus: dbus-daemon did not start\n");
    return 1;
  }
  qputenv("DBUS_SESSION_BUS_ADDRESS", daemon.readLine().trimmed());
  zumi::test::sessionBusProcess = daemon.processId();
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  int result = 0;
  {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    result = RUN_ALL_TESTS();
  }
  daemon.kill();
  daemon.waitForFinished();
  return result;
}
