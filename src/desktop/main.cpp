// Start-up: the command line, the storage directory, the instance lock, then the controller on
// the desktop's event loop.
#include <QAccessible>
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/MenuController.h"
#include "backends/posix/InstanceLock.h"
#include "backends/posix/PosixFiles.h"
#include "backends/qt/SessionBusProbe.h"
#include "backends/x11/DisplayProbe.h"
#include "desktop/DesktopPlatform.h"
#include "desktop/RemoteCall.h"
#include "protocol/StorageFiles.h"

namespace {

// Without any display the program runs off screen; with an X display it uses X11, also under
// a Wayland session (through XWayland), because its window layer speaks EWMH. Qt reads the
// choice when the application is made; true when it was set here and is to be withdrawn after.
bool chooseQtPlatform() {
  // Qt takes an empty value for no value.
  if (const char* chosen = std::getenv("QT_QPA_PLATFORM"); chosen != nullptr && chosen[0] != '\0') {
    return false;
  }
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (display != nullptr && display[0] != '\0') {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    return true;
  }
  if (wayland == nullptr || wayland[0] == '\0') {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return true;
  }
  return false;
}

// The X display Qt is about to open: present when Qt's platform is xcb (alone, with or without
// options). Qt cannot start without it, and ends the process by abort when it is not there.
std::optional<std::string> displayForQt() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform == nullptr) return std::nullopt;
  const std::string_view name =
      std::string_view(platform).substr(0, std::string_view(platform).find(':'));
  if (name != "xcb") return std::nullopt;
  const char* display = std::getenv("DISPLAY");
  return display != nullptr ? display : "";
}

// Qt's accessibility bridge asks the session bus where the accessibility bus is, with calls that
// wait for the answer (a stopped bus held the start for 40 s). When the session bus does not
// answer at once, the bridge is pointed at no bus, and the program runs without it; true when
// the address was set here, to be withdrawn once the bridge has read it.
bool boundAccessibilityBridge() {
  constexpr int kBusAnswerMs = 500;
  if (std::getenv("AT_SPI_BUS_ADDRESS") != nullptr) return false;
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && (std::string_view(platform).starts_with("offscreen") ||
                              std::string_view(platform).starts_with("minimal"))) {
    return false;  // these platforms have no accessibility bridge
  }
  if (zumi::sessionBusAnswers(kBusAnswerMs)) return false;
  setenv("AT_SPI_BUS_ADDRESS", "unix:path=/dev/null/no-accessibility-bus", 1);
  return true;
}

// The strip sends a few small rectangles a frame; X shared memory saves no copying at that size and
// costs a round trip to the server before every paint, so Qt is asked to send plain images. Qt
// reads the setting when it connects; true when it was set here and is to be withdrawn after.
bool askForPlainImages() {
  if (std::getenv("QT_XCB_NO_MITSHM") != nullptr) return false;
  setenv("QT_XCB_NO_MITSHM", "1", 1);
  return true;
}

// The program prints nothing; Qt's own diagnostics are silenced too.
void silence(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv, argv + argc);
  // "--next-waiting" and "--open FOLDER" ask the running instance and end.
  if (const std::optional<zumi::RemoteRequest> request =
          zumi::remoteRequest(arguments, zumi::workingDirectory())) {
    return zumi::askRunningInstance(*request);
  }
  const std::optional<zumi::StartupValues> values = zumi::startupValues(
      arguments, zumi::supportDirectory(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")));
  if (!values) return zumi::kExitBadPath;

  zumi::PosixFiles files;
  const zumi::Status created = files.createDirectories(values->directory);
  if (!created.ok()) {
    std::fprintf(stderr, "zumistrip: cannot create %s: %s\n", values->directory.c_str(),
                 created.error().c_str());
    return zumi::kExitDirectoryUncreatable;
  }

  const zumi::LockAttempt lock =
      zumi::acquireInstanceLock(zumi::pathIn(values->directory, zumi::kLockFile));
  if (lock.outcome == zumi::LockOutcome::cannotOpen) return zumi::kExitLockUnopenable;
  if (lock.outcome == zumi::LockOutcome::busy) return 0;

  const bool platformChosen = chooseQtPlatform();
  if (const std::optional<std::string> display = displayForQt();
      display && !zumi::displayOpens(*display)) {
    std::fprintf(stderr, "zumistrip: cannot open the X display \"%s\"\n", display->c_str());
    return zumi::kExitDisplayUnopenable;
  }
  qInstallMessageHandler(silence);
  const bool plainImages = askForPlainImages();
  const bool accessibilityBound = boundAccessibilityBridge();
  // Qt sees only the program's name: every other argument is the program's to ignore, and none
  // may choose Qt's platform, style, display or layout direction.
  char fallbackName[] = "zumistrip";
  int qtArgc = 1;
  char* qtArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName, nullptr};
  QApplication app(qtArgc, qtArgv);
  // The variables set for Qt are withdrawn, so that no child inherits them.
  if (platformChosen) unsetenv("QT_QPA_PLATFORM");
  if (plainImages) unsetenv("QT_XCB_NO_MITSHM");
  if (accessibilityBound) {
    QAccessible::isActive();  // makes the bridge, which reads the address now
    unsetenv("AT_SPI_BUS_ADDRESS");
  }
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setApplicationName("zumistrip");

  zumi::DesktopPlatform platform(files);
  zumi::MenuController controller(platform.services(), values->directory, values->cli, lock.fd,
                                  values->standalone);
  platform.application().setTerminationHandler(
      [&controller] { controller.applicationWillTerminate(); });
  platform.application().handleTerminationSignals();
  platform.application().handleEveryEnd();
  QTimer::singleShot(0, [&controller] { controller.applicationDidFinishLaunching(); });
  QApplication::exec();
  // Whatever ended the loop, termination has run (once) by now; the controller goes next.
  platform.application().setTerminationHandler({});
  return 0;
}
