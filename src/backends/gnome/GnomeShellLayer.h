// The editor's windows as the project's GNOME Shell extension gives them over the session bus.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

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
// layer takes up the extension again as soon as it is back on the bus.
class GnomeShellLayer final : public QObject, public WindowLayer {
  Q_OBJECT

 public:
  // How long a read waits for the extension.
  static constexpr double kReadTimeoutSec = 0.5;

  explicit GnomeShellLayer(QDBusConnection bus = QDBusConnection::sessionBus());
  ~GnomeShellLayer() override;

  // Whether the extension is on the bus now.
  bool present() const { return present_; }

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
  void forget();

  QDBusConnection bus_;
  QDBusServiceWatcher* watcher_ = nullptr;
  bool present_ = false;
  std::optional<std::vector<LayerWindow>> table_;  // absent until read, and after a change
  std::function<void()> changed_;
};

}  // namespace zumi
