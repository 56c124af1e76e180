// The editor's windows as the project's GNOME Shell extension gives them over the session bus.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "backends/qt/QtBusConnector.h"
#include "platform/WindowLayer.h"

class QDBusServiceWatcher;

namespace zumi {

// The extension's name, object and interface on the session bus.
inline constexpr const char* kGnomeShellService = "org.zumistrip.Shell";
inline constexpr const char* kGnomeShellPath = "/org/zumistrip/Shell";
inline constexpr const char* kGnomeShellInterface = "org.zumistrip.Shell";
// The extension's uuid, the name of its folder among the shell's extensions.
inline constexpr const char* kGnomeExtensionUuid = "zumistrip@zumistrip";

// Reads the window list once and keeps it until the extension says it changed (WindowsChanged)
// or leaves the bus, so asking again while nothing moved costs nothing. When the extension is
// gone (turned off, or the shell restarted) every call answers `unreachable` at once, and the
// layer takes up the extension again as soon as it is back on the bus. The session bus is
// connected in the background: until it answers, the extension counts as absent.
class GnomeShellLayer final : public QObject, public WindowLayer {
  Q_OBJECT

 public:
  // How long a read waits for the extension.
  static constexpr double kReadTimeoutSec = 0.5;

  GnomeShellLayer();
  ~GnomeShellLayer() override;
  GnomeShellLayer(const GnomeShellLayer&) = delete;
  GnomeShellLayer& operator=(const GnomeShellLayer&) = delete;

  // Whether the extension is on the bus now.
  bool present() const { return present_; }
  // Called on the event loop when the extension comes onto the bus or leaves it.
  void setPresenceHandler(std::function<void()> handler) { presence_ = std::move(handler); }
  // The session bus connection, once it is up; absent before.
  std::optional<QDBusConnection> connection() const;

  LayerWindows windows() override;
  LayerStatus activate(std::uint64_t window, double timeoutSec) override;
  LayerStatus unminimize(std::uint64_t window, double timeoutSec) override;
  void setChangeHandler(std::function<void()> changed) override { changed_ = std::move(changed); }
  bool waitForChange(double timeoutSec) override;
  LayerAvailability availability() override;

 private slots:
  void windowsChanged();
  void serviceRegistered();
  void serviceUnregistered();

 signals:
  void tableChanged();

 private:
  LayerStatus send(const char* method, std::uint64_t window, double timeoutSec);
  // Listens to the extension once the bus is connected, and asks whether it is there already.
  void listen();
  void setPresent(bool present);

  QtBusConnector connector_;
  bool listening_ = false;
  QDBusServiceWatcher* watcher_ = nullptr;
  bool present_ = false;
  std::optional<std::vector<LayerWindow>> table_;  // absent until read, and after a change
  std::function<void()> changed_;
  std::function<void()> presence_;
};

}  // namespace zumi
