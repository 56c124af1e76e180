// The desktop assembly tests' main: an offscreen QApplication without any display, its settings
// in a temporary directory, and a private session bus of its own (a dbus-daemon started here and
// stopped at the end), whose process a test may stop and continue.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "DesktopTestBus.h"
#include "PrivateSessionBus.h"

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
  zumi::test::PrivateSessionBus bus;
  if (!bus.started()) {
    std::fprintf(stderr, "no private session bus: dbus-daemon did not start\n");
    return 1;
  }
  zumi::test::sessionBusProcess = bus.processId();
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  int result = 0;
  {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    result = RUN_ALL_TESTS();
  }
  return result;
}
