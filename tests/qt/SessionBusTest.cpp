// The program's bus users against a private session bus that the test stops (SIGSTOP),
// continues, kills and starts again: nothing waits for a bus that does not answer, and a bus
// that comes back is used again. The D-Bus library reads the session bus's address once per
// process, so these tests run in a process of their own, every one with a bus at one address.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backends/qt/QtBusConnector.h"
#include "backends/qt/QtLogindWatcher.h"
#include "backends/qt/QtNotifications.h"
#include "backends/qt/QtPortalShortcut.h"
#include "backends/qt/QtProgramBus.h"

namespace zumi {
namespace {

// Far below the 25 s a blocking D-Bus call waits; a call that blocks ends the test program.
constexpr unsigned kBlockedAfterSec = 10;

// Runs the event loop until `done` or `seconds` have passed; whether `done` held.
bool runUntil(const std::function<bool()>& done, int seconds) {
  const QDeadlineTimer deadline(seconds * 1000);
  while (!done() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(10);
  }
  return done();
}

// Where the private bus listens.
QString privateBusSocket() {
  static QTemporaryDir directory;
  return directory.filePath("bus");
}

class PrivateBus : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
      saved_ = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + socket().toLocal8Bit());
    // The same bus stands in for the system bus, for logind's watcher.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + socket().toLocal8Bit());
    startBus();
  }
  void TearDown() override {
    endBus();
    if (saved_) {
      qputenv("DBUS_SESSION_BUS_ADDRESS", *saved_);
    } else {
      qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
  }

  static QString socket() { return privateBusSocket(); }
  void startBus() {
    bus_.start("dbus-daemon", {"--session", "--nofork", "--address=unix:path=" + socket()});
    ASSERT_TRUE(bus_.waitForStarted(5000)) << "dbus-daemon does not start";
    ASSERT_TRUE(runUntil([this] { return QFileInfo::exists(socket()); }, 10));
  }
  void endBus() {
    if (bus_.state() == QProcess::NotRunning) return;
    ::kill(static_cast<pid_t>(bus_.processId()), SIGCONT);
    bus_.kill();
    bus_.waitForFinished(5000);
    QFile::remove(socket());
  }
  void stopBus() { ::kill(static_cast<pid_t>(bus_.processId()), SIGSTOP); }
  void continueBus() { ::kill(static_cast<pid_t>(bus_.processId()), SIGCONT); }

 private:
  QProcess bus_;
  std::optional<QByteArray> saved_;
};

Notice waitingNotice() {
  Notice notice;
  notice.key = "/p/a";
  notice.appName = "Zumistrip";
  notice.summary = "a";
  notice.body = "Агент ждёт ответа";
  return notice;
}

TEST_F(PrivateBus, AStoppedBusHoldsNoNoticeAndTheNoticeFails) {
  stopBus();
  QtNotifications notifications;
  std::vector<std::uint64_t> failed;
  ::alarm(kBlockedAfterSec);
  notifications.observe(
      {.replied = [&](std::uint64_t token, std::optional<std::uint32_t> id, const std::string&) {
        if (!id) failed.push_back(token);
      }});
  notifications.post(7, waitingNotice(), 0);
  ::alarm(0);
  EXPECT_EQ(failed, std::vector<std::uint64_t>{7});
}

TEST_F(PrivateBus, AConnectionComesUpOnceAStoppedBusAnswers) {
  stopBus();
  QtBusConnector connector(QDBusConnection::SessionBus, "zumistrip-test-stopped");
  bool connected = false;
  QObject::connect(&connector, &QtBusConnector::connected, [&] { connected = true; });
  ::alarm(kBlockedAfterSec);
  connector.connectLater();
  ::alarm(0);
  EXPECT_FALSE(connector.isConnected());
  continueBus();
  EXPECT_TRUE(runUntil([&] { return connected; }, 20));
  EXPECT_TRUE(connector.isConnected());
}

TEST_F(PrivateBus, ABusThatWentAwayIsConnectedAgainWhenItIsBack) {
  QtBusConnector connector(QDBusConnection::SessionBus, "zumistrip-test-restarted");
  int connected = 0;
  QObject::connect(&connector, &QtBusConnector::connected, [&] { ++connected; });
  connector.connectLater();
  ASSERT_TRUE(runUntil([&] { return connected == 1; }, 20));
  endBus();
  ASSERT_TRUE(runUntil([&] { return !connector.isConnected(); }, 20));
  connector.connectLater();  // no bus: the attempt fails
  runUntil([] { return false; }, 1);
  EXPECT_EQ(connected, 1);
  startBus();
  connector.connectLater();
  EXPECT_TRUE(runUntil([&] { return connected == 2; }, 20));
  EXPECT_TRUE(connector.isConnected());
}

// A connection being made to a socket that takes it into its backlog and never answers: the
// D-Bus library waits in its handshake until the socket is closed.
class StalledConnection {
 public:
  explicit StalledConnection(const QString& path) {
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = path.toLocal8Bit();
    std::strncpy(address.sun_path, bytes.constData(), sizeof(address.sun_path) - 1);
    ::unlink(address.sun_path);
    bound_ = ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
             ::listen(listener_, 4) == 0;
    connecting_ = std::thread([bytes] {
      QDBusConnection::connectToBus("unix:path=" + QString::fromLocal8Bit(bytes),
                                    "zumistrip-test-stalled");
    });
  }
  ~StalledConnection() {
    ::close(listener_);  // the handshake fails, and the attempt ends
    connecting_.join();
    QDBusConnection::disconnectFromBus("zumistrip-test-stalled");
  }
  StalledConnection(const StalledConnection&) = delete;
  StalledConnection& operator=(const StalledConnection&) = delete;
  bool bound() const { return bound_; }

 private:
  int listener_ = -1;
  bool bound_ = false;
  std::thread connecting_;
};

// Calls NextWaiting on the program's bus name from another process until it is answered.
bool nextWaitingAnswered(int seconds) {
  const QDeadlineTimer deadline(seconds * 1000);
  while (!deadline.hasExpired()) {
    QProcess call;
    call.start("dbus-send", {"--session", "--print-reply", "--reply-timeout=2000",
                             QString("--dest=") + kProgramBusName, kProgramBusPath,
                             QString(kProgramBusInterface) + ".NextWaiting"});
    if (!call.waitForStarted(5000)) return false;
    runUntil([&] { return call.state() == QProcess::NotRunning; }, 5);
    if (call.exitStatus() == QProcess::NormalExit && call.exitCode() == 0) return true;
    runUntil([] { return false; }, 1);
  }
  return false;
}

TEST_F(PrivateBus, TheProgramBusAnswersAndEndsWithoutWaitingForAConnectionBeingMade) {
  int asked = 0;
  auto bus = std::make_unique<QtProgramBus>([&] { ++asked; }, [](const std::string&) {});
  ASSERT_TRUE(nextWaitingAnswered(20));
  EXPECT_TRUE(runUntil([&] { return asked == 1; }, 5));

  QTemporaryDir directory;
  StalledConnection stalled(directory.filePath("stalled"));
  ASSERT_TRUE(stalled.bound());
  QThread::msleep(300);  // the attempt is in its handshake
  ::alarm(kBlockedAfterSec);
  bus.reset();
  ::alarm(0);
}

TEST_F(PrivateBus, ThePortalShortcutIsUnavailableWithoutABus) {
  endBus();
  bool unavailable = false;
  QtPortalShortcut shortcut(
      "test", [] {}, [&] { unavailable = true; });
  ::alarm(kBlockedAfterSec);
  shortcut.start();
  ::alarm(0);
  EXPECT_TRUE(runUntil([&] { return unavailable; }, 20));
  EXPECT_TRUE(shortcut.trigger().empty());
}

// A stand-in for logind on the private bus: it owns logind's name and says the machine woke.
class FakeLogind {
 public:
  ~FakeLogind() { QDBusConnection::disconnectFromBus(kName); }
  // Says it (connecting first, again after the bus went away); whether it could.
  bool wake() {
    QDBusConnection bus(kName);
    if (!bus.isConnected()) {
      QDBusConnection::disconnectFromBus(kName);
      bus = QDBusConnection::connectToBus("unix:path=" + privateBusSocket(), kName);
      if (!bus.isConnected() || !bus.registerService("org.freedesktop.login1")) return false;
    }
    QDBusMessage signal = QDBusMessage::createSignal(
        "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep");
    signal << false;
    return bus.send(signal);
  }

 private:
  static constexpr const char* kName = "zumistrip-test-logind";
};

TEST_F(PrivateBus, LogindsWatcherListensAgainOnceTheSystemBusIsBack) {
  int woke = 0;
  QtLogindWatcher watcher([&] { ++woke; }, [] {});
  FakeLogind logind;
  ASSERT_TRUE(runUntil([&] { return logind.wake() && woke > 0; }, 20));
  endBus();
  runUntil([] { return false; }, 1);
  startBus();
  const int before = woke;
  EXPECT_TRUE(runUntil([&] { return logind.wake() && woke > before; }, 30));
}

}  // namespace
}  // namespace zumi
