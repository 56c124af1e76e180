// Children whose exit status is delivered on Qt's main loop: a short-lived thread waits for the
// child, leaves the status in a mailbox and wakes the main loop through an event descriptor.
#include "backends/qt/QtProcesses.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "backends/posix/Spawn.h"

namespace zumi {

struct QtProcesses::Mailbox {
  std::mutex mutex;
  bool open = true;
  int wakeFd = -1;
  std::vector<std::pair<std::uint64_t, int>> ended;  // the child's number and exit status
};

QtProcesses::QtProcesses() : mailbox_(std::make_shared<Mailbox>()) {
  mailbox_->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (mailbox_->wakeFd < 0) return;
  wake_ = std::make_unique<QSocketNotifier>(mailbox_->wakeFd, QSocketNotifier::Read);
  QObject::connect(wake_.get(), &QSocketNotifier::activated, [this] { deliver(); });
}

QtProcesses::~QtProcesses() {
  {
    const std::lock_guard<std::mutex> lock(mailbox_->mutex);
    mailbox_->open = false;
  }
  wake_.reset();
  if (mailbox_->wakeFd >= 0) ::close(mailbox_->wakeFd);
}

ChildStart QtProcesses::start(const ChildSpec& spec, std::function<void(int status)> exited) {
  ChildStart started = spawnChild(spec);
  if (!started.started) return started;
  // Children are told apart by a number of their own: a pid may be reused as soon as the thread
  // has reaped the child, before the main loop hears of it.
  const std::uint64_t child = ++children_;
  waiting_[child] = std::move(exited);
  std::thread([pid = started.pid, child, mailbox = mailbox_] {
    const int status = waitChild(pid).value_or(-1);
    const std::lock_guard<std::mutex> lock(mailbox->mutex);
    // Without a descriptor to wake the loop with, the child is still reaped, unreported.
    if (!mailbox->open || mailbox->wakeFd < 0) return;
    mailbox->ended.emplace_back(child, status);
    ::eventfd_write(mailbox->wakeFd, 1);
  }).detach();
  return started;
}

void QtProcesses::deliver() {
  eventfd_t count = 0;
  ::eventfd_read(mailbox_->wakeFd, &count);
  std::vector<std::pair<std::uint64_t, int>> ended;
  {
    const std::lock_guard<std::mutex> lock(mailbox_->mutex);
    ended.swap(mailbox_->ended);
  }
  for (const auto& [child, status] : ended) {
    const auto found = waiting_.find(child);
    if (found == waiting_.end()) continue;
    const std::function<void(int)> exited = std::move(found->second);
    waiting_.erase(found);
    if (exited) exited(status);
  }
}

}  // namespace zumi
