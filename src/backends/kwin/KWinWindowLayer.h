// The window layer through KWin: a script loaded into KWin reports the windows over D-Bus.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "backends/kwin/KWinScriptFile.h"
#include "backends/kwin/KWinWindowTable.h"
#include "backends/qt/QtBusConnector.h"
#include "platform/WindowLayer.h"

class QDBusServiceWatcher;

namespace zumi {

// Exports the service the script calls ("report" with the window list, "nextRequest" for the
// next activation or un-minimising), writes the script into a private directory and has KWin
// load and start it (org.kde.kwin.Scripting); unloads it when destroyed. Works with native
// Wayland windows and XWayland ones alike, on Plasma 5.27 and 6. Only calls from the bus name
// that owns org.kde.KWin are heeded. When KWin comes back on the bus the script is loaded again.
// The session bus is connected in the background, and the service is exported only once KWin is
// found there, so that nothing of it appears on the bus of another desktop.
class KWinWindowLayer final : public QObject, protected QDBusContext, public WindowLayer {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.zumistrip.KWinWindows")

 public:
  // A pending "nextRequest" is answered with no request after this long, within the caller's
  // reply timeout (25 s), so that the script's call never fails.
  static constexpr int kIdleAnswerMs = 20000;

  // How long start-up waits for KWin's first list of windows.
  static constexpr double kFirstReportSec = 1.0;

  KWinWindowLayer();
  ~KWinWindowLayer() override;
  KWinWindowLayer(const KWinWindowLayer&) = delete;
  KWinWindowLayer& operator=(const KWinWindowLayer&) = delete;

  // Writes the script and starts connecting; once the bus answers and KWin is on it, the service
  // is registered and KWin asked to load the script, the answers arriving on the event loop.
  // False when the script could not be written.
  bool start();
  // Whether this layer serves the session now: KWin runs the script and it has reported the
  // windows. When KWin refuses it, the windows XWayland shows stay within EWMH's reach.
  bool serves() const { return state_ == State::running && table_.reported(); }
  // Called on the event loop when `serves` changes.
  void setServingHandler(std::function<void()> handler) { serving_ = std::move(handler); }

  LayerWindows windows() override;
  LayerStatus activate(std::uint64_t window, double timeoutSec) override;
  LayerStatus unminimize(std::uint64_t window, double timeoutSec) override;
  void setChangeHandler(std::function<void()> changed) override { changed_ = std::move(changed); }
  bool waitForChange(double timeoutSec) override;
  LayerAvailability availability() override;

 public Q_SLOTS:
  // Called by the script.
  Q_SCRIPTABLE void report(const QString& windows);
  Q_SCRIPTABLE QString nextRequest(QString& window);

 Q_SIGNALS:
  void tableChanged();

 private:
  enum class State { idle, loading, running, refused };

  bool fromKWin();
  // Listens for KWin once the bus is connected, and asks who owns its name now.
  void listen();
  // Registers the object and service the script calls; false when another program holds them.
  bool exportService();
  void setState(State state);
  // Calls the serving handler when `serves` is no longer what it was (`before`).
  void servingMayHaveChanged(bool before);
  void load();
  void loaded(int scriptId);
  void kwinOwnerChanged(const QString& owner);
  LayerStatus request(const char* verb, std::uint64_t window);
  void answer();
  void answerIdle();

  QtBusConnector connector_;
  QDBusConnection bus_{QString()};  // the connector's connection once it is up
  std::unique_ptr<KWinScriptFile> script_;
  QDBusServiceWatcher* watcher_ = nullptr;
  bool ownerKnown_ = false;  // the bus has said whether KWin is there
  QString kwinOwner_;        // KWin's unique name on the bus; empty while it is not there
  State state_ = State::idle;
  bool exported_ = false;
  bool exportFailed_ = false;
  bool retried_ = false;  // a script of the same name was unloaded once before loading ours
  KWinWindowTable table_;
  std::function<void()> changed_;
  std::function<void()> serving_;
  std::uint64_t changes_ = 0;
  std::deque<std::pair<QString, QString>> requests_;  // verb, KWin's window id
  std::optional<QDBusMessage> waiting_;               // the script's pending nextRequest
  QTimer idle_;
};

}  // namespace zumi
