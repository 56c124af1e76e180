// An application that records activation and termination instead of ending the process.
#pragma once

#include <functional>

#include "platform/Application.h"

namespace zumi::fake {

class FakeApplication final : public Application {
 public:
  void activate() override { ++activations; }
  void terminate() override {
    if (terminated) return;
    terminated = true;
    if (handler_) handler_();
  }
  void setTerminationHandler(std::function<void()> handler) override {
    handler_ = std::move(handler);
  }

  int activations = 0;
  bool terminated = false;

 private:
  std::function<void()> handler_;
};

}  // namespace zumi::fake
