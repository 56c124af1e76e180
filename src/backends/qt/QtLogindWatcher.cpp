// Wake and return of the user's session, as logind reports them on the system bus.
#include "backends/qt/QtLogindWatcher.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QTimer>
#include <QVariant>
#include <algorithm>

namespace zumi {

namespace {

const QString kLogindService = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kLogindConnection = QStringLiteral("zumistrip-logind");
// A lookup not answered in this time ends in its error slot, so a silent lookup by process still
// moves on to the one by session id.
constexpr int kLookupTimeoutMs = 2000;
constexpr int kFirstRetryMs = 1000;
constexpr int kLastRetryMs = 60000;
const QString kLocalPath = QStringLiteral("/org/freedesktop/DBus/Local");
const QString kLocal = QStringLiteral("org.freedesktop.DBus.Local");

}  // namespace

// The signal carries only the properties that changed, so a map without "Active" says nothing
// about activation and gives false, as does "Active" turning false.
bool sessionBecameActive(const QString& interface, const QVariantMap& changed) {
  if (interface != kSession) return false;
  const auto active = changed.find(QStringLiteral("Active"));
  return active != changed.end() && active->toBool();
}

QtLogindWatcher::QtLogindWatcher(std::function<void()> didWake,
                                 std::function<void()> sessionDidBecomeActive)
    : connector_(QDBusConnection::SystemBus, kLogindConnection),
      didWake_(std::move(didWake)),
      sessionDidBecomeActive_(std::move(sessionDidBecomeActive)) {
  // Both outcomes are connected before the attempt is started, so neither can be missed. `listen`
  // and `retry` also serve the later attempts after a loss.
  QObject::connect(&connector_, &QtBusConnector::connected, this, &QtLogindWatcher::listen);
  QObject::connect(&connector_, &QtBusConnector::failed, this, &QtLogindWatcher::retry);
  connector_.connectLater();
}

// Runs after every successful connection, the first and each one after a loss, and subscribes from
// scratch each time. Resetting the delay here makes the next loss start again at one second.
void QtLogindWatcher::listen() {
  lost_ = false;
  retryDelayMs_ = 0;
  QDBusConnection bus = *connector_.connection();
  // The library's own word that the connection is gone, sent to this connection only.
  bus.connect(QString(), kLocalPath, kLocal, QStringLiteral("Disconnected"), this, SLOT(busLost()));
  bus.connect(kLogindService, kManagerPath, kManager, QStringLiteral("PrepareForSleep"), this,
              SLOT(prepareForSleep(bool)));
  // The session's object path is asked for without waiting; its signals follow once known.
  QDBusMessage lookup = QDBusMessage::createMethodCall(kLogindService, kManagerPath, kManager,
                                                       QStringLiteral("GetSessionByPID"));
  // logind declares this argument as an unsigned 32-bit integer, while applicationPid returns a
  // 64-bit one. D-Bus matches argument types exactly, so the call would fail without the cast.
  lookup << static_cast<quint32>(QCoreApplication::applicationPid());
  bus.callWithCallback(lookup, this, SLOT(sessionFound(QDBusObjectPath)),
                       SLOT(sessionByPidMissing(QDBusError)), kLookupTimeoutMs);
}

QtLogindWatcher::~QtLogindWatcher() {
  if (!connector_.isConnected()) return;
  QDBusConnection bus = *connector_.connection();
  bus.disconnect(kLogindService, kManagerPath, kManager, QStringLiteral("PrepareForSleep"), this,
                 SLOT(prepareForSleep(bool)));
  bus.disconnect(QString(), kLocalPath, kLocal, QStringLiteral("Disconnected"), this,
                 SLOT(busLost()));
  // The path is set only while a session subscription exists, so there is nothing to undo when it
  // is empty.
  if (!sessionPath_.isEmpty()) {
    bus.disconnect(kLogindService, sessionPath_, kProperties, QStringLiteral("PropertiesChanged"),
                   this, SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
  }
}

// The guard lets one loss start only one chain of retries. `lost_` has to be set before `retry`,
// which returns at once without it, and the path has to be cleared because `listenToSession`
// refuses a new session while one is stored.
void QtLogindWatcher::busLost() {
  if (lost_) return;
  lost_ = true;
  sessionPath_.clear();
  retry();
}

void QtLogindWatcher::retry() {
  // A bus that was never there at the start is not looked for again.
  if (!lost_) return;
  // Each failed attempt comes back here through `failed`, so the delay grows 1000, 2000, 4000 and
  // so on to 32000, then stays at 60000, since 64000 is over the cap.
  retryDelayMs_ = retryDelayMs_ == 0 ? kFirstRetryMs : std::min(retryDelayMs_ * 2, kLastRetryMs);
  // With `this` as the timer's context, a pending attempt is dropped when the watcher is
  // destroyed.
  QTimer::singleShot(retryDelayMs_, this, [this] { connector_.connectLater(); });
}

// logind sends true just before sleep, which is ignored, and false after waking.
void QtLogindWatcher::prepareForSleep(bool start) {
  if (!start && didWake_) didWake_();
}

void QtLogindWatcher::sessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                               const QStringList&) {
  if (sessionBecameActive(interface, changed) && sessionDidBecomeActive_) sessionDidBecomeActive_();
}

void QtLogindWatcher::sessionFound(const QDBusObjectPath& path) {
  listenToSession(path.path());
}

void QtLogindWatcher::sessionByPidMissing(const QDBusError&) {
  // A process outside any session (started by a service manager, say) still belongs to the
  // session its environment names.
  const QString id = qEnvironmentVariable("XDG_SESSION_ID");
  if (id.isEmpty()) return;
  QDBusMessage lookup = QDBusMessage::createMethodCall(kLogindService, kManagerPath, kManager,
                                                       QStringLiteral("GetSession"));
  lookup << id;
  // Success joins the same path as the first lookup. Failure goes to a different slot, so the
  // lookups cannot loop.
  connector_.connection()->callWithCallback(lookup, this, SLOT(sessionFound(QDBusObjectPath)),
                                            SLOT(sessionByIdMissing(QDBusError)), kLookupTimeoutMs);
}

// Nothing is left to try here: wake-ups are still reported, but session changes are not until a
// later `listen` finds the session.
void QtLogindWatcher::sessionByIdMissing(const QDBusError&) {}

void QtLogindWatcher::listenToSession(const QString& path) {
  if (path.isEmpty() || !sessionPath_.isEmpty()) return;
  // The path is stored only if the subscription succeeded, which keeps it in step with what the
  // destructor disconnects.
  if (connector_.connection()->connect(
          kLogindService, path, kProperties, QStringLiteral("PropertiesChanged"), this,
          SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)))) {
    sessionPath_ = path;
  }
}

}  // namespace zumi
