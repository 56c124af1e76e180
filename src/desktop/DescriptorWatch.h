// Wakes the event loop when a window layer's connection has something to read.
#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace zumi {

// A socket notifier on whichever descriptor the layer's connection has now.
class DescriptorWatch {
 public:
  // `read` takes in what arrived; it may change the descriptor watched.
  explicit DescriptorWatch(std::function<void()> read) : read_(std::move(read)) {}
  ~DescriptorWatch();
  DescriptorWatch(const DescriptorWatch&) = delete;
  DescriptorWatch& operator=(const DescriptorWatch&) = delete;

  // Watches `fd` from now on; -1 stops watching.
  void watch(int fd);

 private:
  void stop();

  std::function<void()> read_;
  std::unique_ptr<QSocketNotifier> notifier_;
  int fd_ = -1;
};

}  // namespace zumi
