// A stand-in for VS Code in tests.
//
// One window per folder, titled as VS Code titles them, and the "--new-window PATH" request that
// brings the window showing PATH to the front.
//
//   code --window PATH [--window PATH ...] [--control SOCKET]   the running instance
//   code --new-window PATH [--control SOCKET]                    exit 0 once the instance has
//                                                                activated the window showing
//                                                                PATH; 1 when none shows it or
//                                                                no instance runs
//   code --type=NAME ...   (or any other arguments)             an idle helper process
//
// The instance listens on SOCKET, else $FAKE_CODE_SOCKET, else ".fake-code.sock" beside the
// executable. With $FAKE_CODE_ENVIRONMENT_LOG set, a "--new-window" request first writes its
// whole environment there, each variable ended by a NUL byte, for tests of what it inherited.
// On Qt's "wayland" platform it is a native Wayland client with the app id "code", and since a
// Wayland client cannot raise its own window, it asks the compositor through the
// foreign-toplevel protocol, as a taskbar would.
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "backends/wayland/WaylandDesktop.h"
#include "windows/ApplicationWindows.h"

namespace {

constexpr int kWaitMs = 5000;

struct Options {
  QStringList windows;
  QString newWindow;
  QString control;
};

Options parse(const QStringList& arguments) {
  Options options;
  for (qsizetype index = 1; index + 1 < arguments.size(); ++index) {
    const QString& name = arguments[index];
    if (name == "--window") {
      options.windows.append(arguments[++index]);
    } else if (name == "--new-window") {
      options.newWindow = arguments[++index];
    } else if (name == "--control") {
      options.control = arguments[++index];
    }
  }
  return options;
}

QString socketPath(const Options& options) {
  if (!options.control.isEmpty()) return options.control;
  const QString variable = qEnvironmentVariable("FAKE_CODE_SOCKET");
  if (!variable.isEmpty()) return variable;
  return QCoreApplication::applicationDirPath() + "/.fake-code.sock";
}

// "file.txt — alpha" for the folder /somewhere/alpha.
QString windowTitle(const QString& path) {
  const QString name = QFileInfo(QDir::cleanPath(path)).fileName();
  return QString::fromUtf8("file.txt — ") + (name.isEmpty() ? path : name);
}

constexpr double kCompositorWaitSec = 2.0;

bool onWayland() {
  return QGuiApplication::platformName() == "wayland";
}

// Activates this instance's toplevel titled `title` (which also un-minimises it).
bool activateOnWayland(const QString& title) {
  static zumi::WaylandDesktop desktop;
  const zumi::LayerWindows read = desktop.windows();
  if (read.status != zumi::LayerStatus::ok) return false;
  const std::string wanted = title.toStdString();
  for (const zumi::LayerWindow& window : read.windows) {
    if (window.title == wanted && zumi::isApplicationAppId(window.appId, "code")) {
      return desktop.activate(window.id, kCompositorWaitSec) == zumi::LayerStatus::ok;
    }
  }
  return false;
}

void bringToFront(QWidget& window) {
  if (onWayland()) {
    activateOnWayland(window.windowTitle());
    return;
  }
  if (window.isMinimized()) window.showNormal();
  window.raise();
  window.activateWindow();
}

int runInstance(int argc, char** argv, const Options& options) {
  QApplication application(argc, argv);
  if (onWayland()) QGuiApplication::setDesktopFileName("code");
  QLocalServer server;
  const QString path = socketPath(options);
  QLocalServer::removeServer(path);
  if (!server.listen(path)) {
    std::fprintf(stderr, "fake-code: cannot listen on %s\n", qPrintable(path));
    return 2;
  }
  std::vector<std::unique_ptr<QLabel>> windows;
  for (const QString& folder : options.windows) {
    auto window = std::make_unique<QLabel>(folder);
    window->setWindowTitle(windowTitle(folder));
    window->setProperty("folder", folder);
    window->resize(480, 320);
    window->show();
    windows.push_back(std::move(window));
  }
  QObject::connect(&server, &QLocalServer::newConnection, [&server, &windows] {
    while (QLocalSocket* client = server.nextPendingConnection()) {
      QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
      QObject::connect(client, &QLocalSocket::readyRead, client, [client, &windows] {
        if (!client->canReadLine()) return;
        const QString folder = QString::fromUtf8(client->readLine()).chopped(1);
        QLabel* shown = nullptr;
        for (const auto& window : windows) {
          if (window->isVisible() && window->property("folder").toString() == folder) {
            shown = window.get();
          }
        }
        if (shown != nullptr) bringToFront(*shown);
        client->write(shown != nullptr ? "ok\n" : "unknown\n");
        client->flush();
      });
    }
  });
  return QApplication::exec();
}

void logEnvironment() {
  const char* path = std::getenv("FAKE_CODE_ENVIRONMENT_LOG");
  if (path == nullptr || path[0] == '\0') return;
  if (std::FILE* log = std::fopen(path, "wb")) {
    for (char** variable = environ; *variable != nullptr; ++variable) {
      std::fwrite(*variable, 1, std::strlen(*variable) + 1, log);
    }
    std::fclose(log);
  }
}

int requestWindow(int argc, char** argv, const Options& options) {
  QCoreApplication application(argc, argv);
  QLocalSocket socket;
  socket.connectToServer(socketPath(options));
  if (!socket.waitForConnected(kWaitMs)) return 1;
  socket.write(options.newWindow.toUtf8() + '\n');
  if (!socket.waitForBytesWritten(kWaitMs)) return 1;
  while (!socket.canReadLine()) {
    if (!socket.waitForReadyRead(kWaitMs)) return 1;
  }
  return socket.readLine() == "ok\n" ? 0 : 1;
}

int idle(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  return QCoreApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  QStringList arguments;
  for (int index = 0; index < argc; ++index) arguments.append(QString::fromLocal8Bit(argv[index]));
  const Options options = parse(arguments);
  if (!options.newWindow.isEmpty()) {
    logEnvironment();  // before Qt, which may add variables of its own
    return requestWindow(argc, argv, options);
  }
  if (!options.windows.isEmpty()) return runInstance(argc, argv, options);
  return idle(argc, argv);
}
