// A stand-in for the project's GNOME Shell extension on the session bus.
#include "FakeGnomeShell.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QList>

namespace zumi::test {

namespace {

// One entry of the ListWindows reply. The field order is the wire format, signature (tsisbb), and
// both operators below must keep to it: a field moved in one alone would be read back as another.
struct WireWindow {
  quint64 id = 0;
  QString appId;
  int pid = 0;
  QString title;
  bool minimized = false;
  bool focused = false;
};

QDBusArgument& operator<<(QDBusArgument& argument, const WireWindow& w) {
  argument.beginStructure();
  argument << w.id << w.appId << w.pid << w.title << w.minimized << w.focused;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, WireWindow& w) {
  argument.beginStructure();
  argument >> w.id >> w.appId >> w.pid >> w.title >> w.minimized >> w.focused;
  argument.endStructure();
  return argument;
}

const QString kService = QStringLiteral("org.zumistrip.Shell");
const QString kPath = QStringLiteral("/org/zumistrip/Shell");
const QString kInterface = QStringLiteral("org.zumistrip.Shell");
const QString kGnomeShell = QStringLiteral("org.gnome.Shell");
const QString kGnomeShellPath = QStringLiteral("/org/gnome/Shell");
const QString kExtensions = QStringLiteral("org.gnome.Shell.Extensions");

}  // namespace

}  // namespace zumi::test

// The macro specialises a Qt template and so must stand at global scope, which is why the
// namespace is closed and reopened around it. It has to come before the type's first use as a
// metatype.
Q_DECLARE_METATYPE(zumi::test::WireWindow)

namespace zumi::test {

// The fake has a named connection of its own, so its calls and signals travel over the bus as
// another program's would. It owns no service name until appear() is called.
FakeGnomeShell::FakeGnomeShell()
    : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                         QStringLiteral("fake-gnome-shell"))) {
  qDBusRegisterMetaType<WireWindow>();
  // The list needs its own registration besides the element's, or QtDBus could not marshal the
  // ListWindows reply.
  qDBusRegisterMetaType<QList<WireWindow>>();
  thread_.start();
  // Calls are handled on this thread's event loop, so a test thread blocked waiting for a reply
  // still gets one.
  moveToThread(&thread_);
  bus_.registerVirtualObject(kPath, this);
}

// Objects and names are withdrawn first so that no new calls arrive; then the thread is stopped
// and waited for, because a handler still running uses the members about to be destroyed.
FakeGnomeShell::~FakeGnomeShell() {
  bus_.unregisterObject(kPath);
  bus_.unregisterObject(kGnomeShellPath);
  bus_.unregisterService(kGnomeShell);
  bus_.unregisterService(kService);
  thread_.quit();
  thread_.wait();
  QDBusConnection::disconnectFromBus(QStringLiteral("fake-gnome-shell"));
}

void FakeGnomeShell::appear() {
  bus_.registerService(kService);
}

// Only the name goes; windows, recorded requests and the registered object stay, so appear()
// brings back the same state.
void FakeGnomeShell::disappear() {
  bus_.unregisterService(kService);
}

void FakeGnomeShell::serveShellExtensions(std::optional<int> state) {
  {
    // Stored before the name is taken, so a client that asks as soon as the shell appears gets
    // this state.
    const QMutexLocker lock(&mutex_);
    extensionState_ = state;
  }
  bus_.registerVirtualObject(kGnomeShellPath, this);
  bus_.registerService(kGnomeShell);
}

void FakeGnomeShell::setWindows(std::vector<FakeWindow> windows, bool announce) {
  {
    const QMutexLocker lock(&mutex_);
    windows_ = std::move(windows);
  }
  // Sent after the new list is in place and the lock released: a client that lists in response
  // sees the new windows. Without announce the list changes silently.
  if (announce) bus_.send(QDBusMessage::createSignal(kPath, kInterface, "WindowsChanged"));
}

// Handlers write these records on thread_, so they are read under the lock and returned as copies.
int FakeGnomeShell::listCalls() const {
  const QMutexLocker lock(&mutex_);
  return listCalls_;
}

std::vector<std::string> FakeGnomeShell::requests() const {
  const QMutexLocker lock(&mutex_);
  return requests_;
}

std::vector<std::string> FakeGnomeShell::stripCalls() const {
  const QMutexLocker lock(&mutex_);
  return stripCalls_;
}

QString FakeGnomeShell::introspect(const QString&) const {
  return {};
}

// Serves both registered objects and tells them apart by interface, not path. Returning true means
// a reply was sent; false leaves the call unhandled for QtDBus. The lock is held throughout, so
// helpers called from here must not take it again.
bool FakeGnomeShell::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  const QMutexLocker lock(&mutex_);
  if (message.interface() == kExtensions) {
    const QString uuid = message.arguments().value(0).toString();
    if (message.member() == QLatin1String("GetExtensionInfo")) {
      QVariantMap info;
      // Without a state the reply is an empty map, not an error.
      if (extensionState_) {
        info[QStringLiteral("uuid")] = uuid;
        // Sent as a double, as the real shell sends JavaScript numbers: state 2 arrives as 2.0.
        info[QStringLiteral("state")] = static_cast<double>(*extensionState_);
      }
      connection.send(message.createReply(info));
      return true;
    }
    if (message.member() == QLatin1String("EnableExtension")) {
      requests_.push_back("EnableExtension " + uuid.toStdString());
      // Answers true only if a state is set, and leaves that state unchanged.
      connection.send(message.createReply(extensionState_.has_value()));
      return true;
    }
    return false;
  }
  if (message.interface() != kInterface) return false;
  const QString member = message.member();
  if (member == QLatin1String("ListWindows")) {
    ++listCalls_;
    // A string in place of the window array tests how the client takes a wrong reply type; the
    // call is still counted.
    if (malformed_) {
      connection.send(message.createReply(QStringLiteral("no windows here")));
      return true;
    }
    QList<WireWindow> list;
    for (const FakeWindow& w : windows_) {
      list.push_back({w.id, QString::fromStdString(w.appId), w.pid, QString::fromStdString(w.title),
                      w.minimized, w.focused});
    }
    connection.send(message.createReply(QVariant::fromValue(list)));
    return true;
  }
  if (member == QLatin1String("PanelStyle")) {
    connection.send(message.createReply(
        {QStringLiteral("#ffffffff"), QStringLiteral("Cantarell Bold 14px"), 1, 32}));
    return true;
  }
  if (member == QLatin1String("ShowStrip")) {
    strip_ = QSize(message.arguments().value(0).toInt(), message.arguments().value(1).toInt());
    stripCalls_.push_back("ShowStrip " + std::to_string(strip_.width()) + "x" +
                          std::to_string(strip_.height()));
    connection.send(message.createReply());
    return true;
  }
  if (member == QLatin1String("HideStrip")) {
    strip_ = QSize();
    stripCalls_.emplace_back("HideStrip");
    connection.send(message.createReply());
    return true;
  }
  if (member == QLatin1String("StripGeometry")) {
    // A default QSize is -1 by -1 and counts as empty: after HideStrip the reply is 0, 0, -1, -1,
    // while after ShowStrip with 120 and 24 it is 900, 4, 120, 24.
    const bool shown = !strip_.isEmpty();
    connection.send(
        message.createReply({shown ? 900 : 0, shown ? 4 : 0, strip_.width(), strip_.height()}));
    return true;
  }
  if (member == QLatin1String("Activate") || member == QLatin1String("Unminimize")) {
    const quint64 id = message.arguments().value(0).toULongLong();
    requests_.push_back(member.toStdString() + " " + std::to_string(id));
    // Succeeds for any id, listed or not, and changes no window; a test shows the effect through
    // setWindows().
    connection.send(message.createReply(true));
    return true;
  }
  return false;
}

}  // namespace zumi::test
