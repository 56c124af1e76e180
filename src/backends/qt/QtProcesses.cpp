// Children whose exit status is delivered on Qt's main loop: a short-lived thread waits for the
// child and posts the status back.
#include "backends/qt/QtProcesses.h"

#include <QMetaObject>
#include <thread>

#include "backends/posix/Spawn.h"

namespace zumi {

struct QtProcesses::Mailbox {
  std::mutex mutex;
  QObject* receiver = nullptr;
};

QtProcesses::QtProcesses()
    : mailbox_(std::make_shared<Mailbox>()), receiver_(std::make_unique<QObject>()) {
  mailbox_->receiver = receiver_.get();
}

QtProcesses::~QtProcesses() {
  {
    const std::lock_guard<std::mutex> lock(mailbox_->mutex);
    mailbox_->receiver = nullptr;
  }
  // Reports posted before are still queued for the receiver and go with it.
  receiver_.reset();
}

ChildStart QtProcesses::start(const ChildSpec& spec, std::function<void(int status)> exited) {
  ChildStart started = spawnChild(spec);
  if (!started.started) return started;
  std::thread([pid = started.pid, mailbox = mailbox_, exited = std::move(exited)]() mutable {
    const int status = waitChild(pid).value_or(-1);
    const std::lock_guard<std::mutex> lock(mailbox->mutex);
    if (mailbox->receiver == nullptr) return;
    QMetaObject::invokeMethod(
        mailbox->receiver, [exited = std::move(exited), status] { exited(status); },
        Qt::QueuedConnection);
  }).detach();
  return started;
}

}  // namespace zumi
