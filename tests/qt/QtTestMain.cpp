// The Qt tests' main: an offscreen QApplication whose settings live in a temporary directory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {

QtMessageHandler standardHandler = nullptr;

// The offscreen platform says so whenever a window is raised or grabs the keyboard; that is
// expected here and not worth reading.
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1String("This plugin does not support"))) return;
  if (standardHandler != nullptr) {
    standardHandler(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The user defaults go to $XDG_CONFIG_HOME; the tests' copy is thrown away afterwards.
  QTemporaryDir config;
  if (!config.isValid()) return 1;
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  // Desktop settings that tests change stay in this process, never in the user's store.
  qputenv("GSETTINGS_BACKEND", "memory");
  standardHandler = qInstallMessageHandler(quietOffscreen);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
