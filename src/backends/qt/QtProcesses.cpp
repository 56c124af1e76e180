// Children whose exit status is delivered on Qt's main loop: a short-lived thread waits for the
// child and posts the status back.
#include "backends/qt/QtProcesses.h"

#include <QMetaObject>
#include <QPointer>
#include <thread>

#include "backends/posix/Spawn.h"

namespace zumi {

QtProcesses::QtProcesses() : receiver_(std::make_unique<QObject>()) {}

QtProcesses::~QtProcesses() = default;

ChildStart QtProcesses::start(const ChildSpec& spec, std::function<void(int status)> exited) {
  ChildStart started = spawnChild(spec);
  if (!started.started) return started;
  QPointer<QObject> receiver(receiver_.get());
  std::thread([pid = started.pid, receiver, exited = std::move(exited)]() mutable {
    const int status = waitChild(pid).value_or(-1);
    if (receiver.isNull()) return;
    QMetaObject::invokeMethod(
        receiver.data(), [exited = std::move(exited), status] { exited(status); },
        Qt::QueuedConnection);
  }).detach();
  return started;
}

}  // namespace zumi
