// A stand-in for the project's GNOME Shell extension on the session bus, serving from a thread of
// its own so that the layer under test can make blocking calls to it.
#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QSize>
#include <QThread>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zumi::test {

struct FakeWindow {
  std::uint64_t id = 0;
  std::string appId;
  int pid = 0;
  std::string title;
  bool minimized = false;
  bool focused = false;
};

class FakeGnomeShell final : public QDBusVirtualObject {
 public:
  FakeGnomeShell();
  ~FakeGnomeShell() override;

  // Takes the extension's name on the bus, or gives it up.
  void appear();
  void disappear();
  // Replaces the windows; `announce` sends WindowsChanged.
  void setWindows(std::vector<FakeWindow> windows, bool announce = true);
  // Serves the shell's own org.gnome.Shell.Extensions too, under the name org.gnome.Shell, where
  // GetExtensionInfo tells `state` ("state" absent: the shell does not know the extension).
  void serveShellExtensions(std::optional<int> state);
  // ListWindows answers with a string instead of the window list.
  void answerMalformed() {
    const QMutexLocker lock(&mutex_);
    malformed_ = true;
  }

  int listCalls() const;
  // The calls of the strip in the bar: "ShowStrip 120x24", "HideStrip", in the order received.
  // PanelStyle answers a 32-pixel bar at scale 1; StripGeometry places a shown strip at
  // (900, 4), 0 0 0 0 while none is shown.
  std::vector<std::string> stripCalls() const;
  // "Activate 7", "Unminimize 9", "EnableExtension zumistrip@zumistrip", in the order received.
  std::vector<std::string> requests() const;

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

 private:
  QThread thread_;
  QDBusConnection bus_;
  mutable QMutex mutex_;
  std::vector<FakeWindow> windows_;
  bool malformed_ = false;
  std::optional<int> extensionState_;
  int listCalls_ = 0;
  std::vector<std::string> stripCalls_;
  QSize strip_;  // the picture shown, empty while none is
  std::vector<std::string> requests_;
};

}  // namespace zumi::test
