// The editor's windows as the project's GNOME Shell extension gives them over the session bus.
#include "backends/gnome/GnomeShellLayer.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace zumi {

namespace {

// Keeps a cached copy of the extension's window list and passes requests to it over the session
// bus. Once the connector reports a connection, listen subscribes to changes and asks whether the
// service has an owner; while the service is not known to be present, reads fail at once. windows
// fills the cache on demand, and a WindowsChanged signal or a change of presence empties it, so
// the list is only as current as the signals handled so far. Requests are checked against that
// list and sent without waiting; waitForChange lets a caller wait for their effect.
const QString kConnection = QStringLiteral("zumistrip-gnome-shell");

// Rounds to the nearest millisecond: 0.2 gives 200, 0.0004 gives 0. Negative times count as 0.
int milliseconds(double seconds) {
  return seconds <= 0 ? 0 : static_cast<int>(std::lround(seconds * 1000));
}

QDBusMessage call(const char* method) {
  return QDBusMessage::createMethodCall(
      QString::fromLatin1(kGnomeShellService), QString::fromLatin1(kGnomeShellPath),
      QString::fromLatin1(kGnomeShellInterface), QString::fromLatin1(method));
}

// The windows of a ListWindows reply, a(tsisbb); absent when the reply is not of that form.
std::optional<std::vector<LayerWindow>> windowsOfReply(const QDBusMessage& reply) {
  // The form is checked before any field is read, because the extraction below reports no mismatch
  // of its own.
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1 ||
      reply.signature() != QStringLiteral("a(tsisbb)")) {
    return std::nullopt;
  }
  const auto argument = reply.arguments().front().value<QDBusArgument>();
  std::vector<LayerWindow> windows;
  argument.beginArray();
  while (!argument.atEnd()) {
    quint64 id = 0;
    QString appId;
    int pid = 0;
    QString title;
    bool minimized = false;
    bool focused = false;
    argument.beginStructure();
    // The order and types must follow the signature: t, s, i, s, b, b.
    argument >> id >> appId >> pid >> title >> minimized >> focused;
    argument.endStructure();
    // 0 stands for no window; GnomeAccessibility refuses it as a token too.
    if (id == 0) continue;
    // A pid of 0 or less is stored as absent, so windowsOf matches the window to no process.
    windows.push_back(LayerWindow{.id = id,
                                  .appId = appId.toStdString(),
                                  .pid = pid > 0 ? std::optional<int>(pid) : std::nullopt,
                                  .title = title.toStdString(),
                                  .minimized = minimized,
                                  .active = focused});
  }
  argument.endArray();
  return windows;
}

}  // namespace

GnomeShellLayer::GnomeShellLayer() : connector_(QDBusConnection::SessionBus, kConnection) {
  // Hooked up before connectLater, so the connected signal cannot come too early to be heard.
  connect(&connector_, &QtBusConnector::connected, this, &GnomeShellLayer::listen);
  connector_.connectLater();
}

// The connection itself stays open: closing it could wait for another connection being made.
GnomeShellLayer::~GnomeShellLayer() {
  // Until listen has run there is no subscription to undo.
  if (!listening_) return;
  connector_.connection()->disconnect(
      QString::fromLatin1(kGnomeShellService), QString::fromLatin1(kGnomeShellPath),
      QString::fromLatin1(kGnomeShellInterface), QStringLiteral("WindowsChanged"), this,
      SLOT(windowsChanged()));
}

std::optional<QDBusConnection> GnomeShellLayer::connection() const {
  if (!connector_.isConnected()) return std::nullopt;
  return connector_.connection();
}

void GnomeShellLayer::listen() {
  // A second connected signal must not add a second watcher and subscription.
  if (listening_) return;
  listening_ = true;
  QDBusConnection bus = *connector_.connection();
  const QString service = QString::fromLatin1(kGnomeShellService);
  // Watching starts before the owner is asked for below, so a service that appears in between is
  // still noticed.
  watcher_ = new QDBusServiceWatcher(service, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
  connect(watcher_, &QDBusServiceWatcher::serviceRegistered, this,
          &GnomeShellLayer::serviceRegistered);
  connect(watcher_, &QDBusServiceWatcher::serviceUnregistered, this,
          &GnomeShellLayer::serviceUnregistered);
  bus.connect(service, QString::fromLatin1(kGnomeShellPath),
              QString::fromLatin1(kGnomeShellInterface), QStringLiteral("WindowsChanged"), this,
              SLOT(windowsChanged()));
  // Asked without waiting; an owner change heard meanwhile is newer than the answer, which then
  // changes nothing.
  QDBusMessage ask = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
  ask << service;
  auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(ask), this);
  connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
    done->deleteLater();
    const QDBusPendingReply<bool> reply = *done;
    // When serviceRegistered got there first, another setPresent would only empty the cache and
    // notify again. An error or a no leaves the presence as it is.
    if (!reply.isError() && reply.value() && !present_) setPresent(true);
  });
}

LayerWindows GnomeShellLayer::windows() {
  if (!present_) return {.status = LayerStatus::unreachable, .windows = {}};
  // Only an empty cache costs a bus call, which blocks for up to kReadTimeoutSec. A failed or
  // malformed reply leaves table_ absent, so the next call asks again.
  if (!table_) {
    const QDBusMessage reply = connector_.connection()->call(call("ListWindows"), QDBus::Block,
                                                             milliseconds(kReadTimeoutSec));
    table_ = windowsOfReply(reply);
    if (!table_) return {.status = LayerStatus::unreachable, .windows = {}};
  }
  return {.status = LayerStatus::ok, .windows = *table_};
}

LayerStatus GnomeShellLayer::activate(std::uint64_t window, double timeoutSec) {
  return send("Activate", window, timeoutSec);
}

LayerStatus GnomeShellLayer::unminimize(std::uint64_t window, double timeoutSec) {
  return send("Unminimize", window, timeoutSec);
}

LayerStatus GnomeShellLayer::send(const char* method, std::uint64_t window, double timeoutSec) {
  const LayerWindows now = windows();
  if (now.status != LayerStatus::ok) return now.status;
  // An id missing from the list ends as noWindow, which GnomeAccessibility reports as an invalid
  // element, and nothing is sent.
  const bool known = std::any_of(now.windows.begin(), now.windows.end(),
                                 [window](const LayerWindow& w) { return w.id == window; });
  if (!known) return LayerStatus::noWindow;
  QDBusMessage message = call(method);
  message << static_cast<quint64>(window);
  // Sent, not awaited: the effect comes back as WindowsChanged.
  connector_.connection()->asyncCall(message, std::max(milliseconds(timeoutSec), 1));
  // The caller learns only that the message was sent; an error reply from the extension is not
  // passed back.
  return LayerStatus::ok;
}

bool GnomeShellLayer::waitForChange(double timeoutSec) {
  if (!present_) return false;
  QEventLoop loop;
  bool changed = false;
  // Losing the service emits tableChanged too, so true can also mean that the extension has gone,
  // and callers have to read the list again.
  const auto connection = connect(this, &GnomeShellLayer::tableChanged, &loop, [&] {
    changed = true;
    loop.quit();
  });
  QTimer::singleShot(milliseconds(timeoutSec), &loop, &QEventLoop::quit);
  // Bus signals and timers are still handled during the wait, so other code can run and the cache
  // can change before this returns; clicks and keys stay queued until later.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  disconnect(connection);
  return changed;
}

LayerAvailability GnomeShellLayer::availability() {
  if (present_) return {};
  return {.status = LayerStatus::unavailable,
          .explanation = "Расширение Zumistrip для GNOME Shell не запущено."};
}

void GnomeShellLayer::windowsChanged() {
  // Emptied before anyone is told, so a listener that calls windows gets a new list and not the
  // old one.
  table_.reset();
  emit tableChanged();
  if (changed_) changed_();
}

void GnomeShellLayer::serviceRegistered() {
  setPresent(true);
}

void GnomeShellLayer::serviceUnregistered() {
  setPresent(false);
}

void GnomeShellLayer::setPresent(bool present) {
  // Stored before the notifications, whose listeners may ask for availability or windows. A change
  // of presence also counts as a change of the list, which drops entries from the former service
  // and wakes waitForChange.
  present_ = present;
  windowsChanged();
  if (presence_) presence_();
}

}  // namespace zumi
