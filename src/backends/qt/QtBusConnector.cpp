// A named D-Bus connection made on a thread of its own.
#include "backends/qt/QtBusConnector.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace zumi {

namespace {

// Attempts under way in this process, and the connectors waiting to announce; main loop only.
int attemptsUnderWay = 0;
std::vector<QPointer<QtBusConnector>>& waiting() {
  static std::vector<QPointer<QtBusConnector>> connectors;
  return connectors;
}

// Attempt threads not yet deleted. An attempt that ends after the event loop has stopped would
// never see its `deleteLater`, so the application's end waits briefly for each and deletes it;
// one still held by a bus that does not answer is left to the process's end.
std::vector<QThread*>& attemptThreads() {
  static std::vector<QThread*> threads;
  return threads;
}

bool endRegistered = false;

void endAttemptThreads() {
  endRegistered = false;
  const QDeadlineTimer deadline(1000);
  for (QThread* thread : std::exchange(attemptThreads(), {})) {
    if (thread->wait(deadline)) delete thread;
  }
}

void keepAttemptThread(QThread* thread) {
  if (!std::exchange(endRegistered, true)) qAddPostRoutine(endAttemptThreads);
  attemptThreads().push_back(thread);
  QObject::connect(thread, &QThread::finished, thread, [thread] {
    std::erase(attemptThreads(), thread);
    thread->deleteLater();
  });
}

}  // namespace

QtBusConnector::QtBusConnector(QDBusConnection::BusType type, QString name)
    : type_(type), name_(std::move(name)) {}

// The named connection stays until the process ends or a new attempt replaces it: closing it
// here could wait for an attempt of another connector.
QtBusConnector::~QtBusConnector() = default;

void QtBusConnector::connectLater() {
  if (attempting_ || isConnected()) return;
  attempting_ = true;
  ++attemptsUnderWay;
  auto made = std::make_shared<std::optional<QDBusConnection>>();
  QThread* thread = QThread::create([type = type_, name = name_, made] {
    // A connection that failed stays failed under its name; a new one finds a bus that has
    // come up since.
    QDBusConnection::disconnectFromBus(name);
    *made = QDBusConnection::connectToBus(type, name);
  });
  keepAttemptThread(thread);
  QObject::connect(thread, &QThread::finished, this, [this, made] {
    attempting_ = false;
    if (*made) connection_ = **made;
    if (isConnected()) {
      unannounced_ = true;
      waiting().emplace_back(this);
    } else {
      emit failed();
    }
  });
  // After the connector's own answer, and even when the connector is gone by then.
  QObject::connect(thread, &QThread::finished, QCoreApplication::instance(), [] {
    --attemptsUnderWay;
    announce();
  });
  thread->start();
}

void QtBusConnector::announce() {
  if (attemptsUnderWay > 0) return;
  std::vector<QPointer<QtBusConnector>> connectors;
  connectors.swap(waiting());
  for (const QPointer<QtBusConnector>& connector : connectors) {
    if (connector.isNull() || !connector->unannounced_) continue;
    connector->unannounced_ = false;
    if (connector->isConnected()) {
      emit connector->connected();
    } else {
      emit connector->failed();  // broke before it could be announced
    }
  }
}

}  // namespace zumi
