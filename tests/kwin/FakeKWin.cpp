// The KWin stand-in of the layer tests.
#include "FakeKWin.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QSemaphore>

// Serves KWin's scripting calls on the session bus from its own thread, so the test thread can
// block or run its event loop while calls are answered. Methods that touch the bus go through
// onThread(), which waits for the work to finish; `connection_` is used just there and needs no
// lock. The call log, requests, script text and refusal count are shared by both threads and
// guarded by `mutex_`.
FakeKWin::FakeKWin() {
  thread_.start();
  moveToThread(&thread_);
}

FakeKWin::~FakeKWin() {
  disappear();
  // An object can be moved only from the thread it lives in, so this runs there, before that
  // thread's event loop is stopped.
  onThread([this] { moveToThread(QCoreApplication::instance()->thread()); });
  thread_.quit();
  thread_.wait();
}

// Must not be called from `thread_` itself: the queued work could not run while acquire() blocks.
void FakeKWin::onThread(const std::function<void()>& work) {
  QSemaphore done;
  QMetaObject::invokeMethod(
      this,
      [&] {
        work();
        done.release();
      },
      Qt::QueuedConnection);
  done.acquire();
}

bool FakeKWin::appear(const QString& connection) {
  bool ok = false;
  onThread([&] {
    connection_ = connection;
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connection);
    // The object is registered before the name, so whoever sees org.kde.KWin appear can call
    // /Scripting at once.
    ok = bus.isConnected() &&
         bus.registerObject("/Scripting", this, QDBusConnection::ExportScriptableSlots) &&
         bus.registerService("org.kde.KWin");
  });
  return ok;
}

void FakeKWin::disappear() {
  onThread([this] {
    if (connection_.isEmpty()) return;
    QDBusConnection(connection_).unregisterService("org.kde.KWin");
    QDBusConnection::disconnectFromBus(connection_);
    connection_.clear();
  });
}

void FakeKWin::report(const QString& windows) {
  onThread([&] {
    QDBusMessage call =
        QDBusMessage::createMethodCall("org.zumistrip.KWinWindows", "/org/zumistrip/KWinWindows",
                                       "org.zumistrip.KWinWindows", "report");
    call << windows;
    QDBusConnection(connection_).asyncCall(call);
  });
}

void FakeKWin::askForRequest() {
  onThread([this] {
    const QDBusMessage call =
        QDBusMessage::createMethodCall("org.zumistrip.KWinWindows", "/org/zumistrip/KWinWindows",
                                       "org.zumistrip.KWinWindows", "nextRequest");
    // Returns once the question is sent; the answer is added to `requests_` later, on `thread_`,
    // whenever the program replies.
    auto* pending = new QDBusPendingCallWatcher(QDBusConnection(connection_).asyncCall(call), this);
    QObject::connect(pending, &QDBusPendingCallWatcher::finished, this,
                     [this](QDBusPendingCallWatcher* done) {
                       done->deleteLater();
                       const QDBusPendingReply<QString, QString> reply = *done;
                       if (reply.isError()) return;
                       std::lock_guard lock(mutex_);
                       // Two empty strings would still be counted, as a single space.
                       requests_ << reply.argumentAt<0>() + " " + reply.argumentAt<1>();
                     });
  });
}

QStringList FakeKWin::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

QStringList FakeKWin::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

QString FakeKWin::loadedText() const {
  std::lock_guard lock(mutex_);
  return loadedText_;
}

void FakeKWin::refuseLoads(int times) {
  std::lock_guard lock(mutex_);
  refusals_ = times;
}

void FakeKWin::record(const QString& call) {
  std::lock_guard lock(mutex_);
  calls_ << call;
}

int FakeKWin::loadScript(const QString& path, const QString& name) {
  // record() takes the non-recursive `mutex_` itself, so it must come before the lock below.
  record("load " + path + " " + name);
  QFile file(path);
  std::lock_guard lock(mutex_);
  // Read before the refusal check, so a refused load updates the text too. After refuseLoads(1)
  // the first load returns -1 and the second 3.
  if (file.open(QIODevice::ReadOnly)) loadedText_ = QString::fromUtf8(file.readAll());
  if (refusals_ > 0) {
    --refusals_;
    return -1;
  }
  return 3;
}

void FakeKWin::start() {
  record("start");
}

bool FakeKWin::unloadScript(const QString& name) {
  record("unload " + name);
  return true;
}
