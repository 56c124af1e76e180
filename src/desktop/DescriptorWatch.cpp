// Wakes the event loop when a window layer's connection has something to read.
#include "desktop/DescriptorWatch.h"

namespace zumi {

DescriptorWatch::~DescriptorWatch() {
  notifier_.reset();
}

void DescriptorWatch::stop() {
  if (!notifier_) return;
  // The watch may change from within the notifier's own signal: it goes once that has returned.
  notifier_->setEnabled(false);
  notifier_.release()->deleteLater();
}

void DescriptorWatch::watch(int fd) {
  if (fd == fd_ && notifier_) return;
  stop();
  fd_ = fd;
  if (fd < 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { read_(); });
}

}  // namespace zumi
