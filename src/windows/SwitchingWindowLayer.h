// A window layer that stands for whichever backend serves now, so that the layer can be replaced
// while the program runs (a shell extension that goes away or comes back).
#pragma once

#include <cstdint>
#include <functional>

#include "platform/WindowLayer.h"

namespace zumi {

// Passes every call to the layer in use. Its change handler follows the layer: only the layer in
// use wakes the program, and a switch itself counts as a change, since the windows may now be
// seen differently.
class SwitchingWindowLayer final : public WindowLayer {
 public:
  explicit SwitchingWindowLayer(WindowLayer& first);
  ~SwitchingWindowLayer() override;
  SwitchingWindowLayer(const SwitchingWindowLayer&) = delete;
  SwitchingWindowLayer& operator=(const SwitchingWindowLayer&) = delete;

  // Makes `layer` the one in use; nothing happens when it already is.
  void use(WindowLayer& layer);
  WindowLayer& current() { return *current_; }

  LayerWindows windows() override { return current_->windows(); }
  LayerStatus activate(std::uint64_t window, double timeoutSec) override {
    return current_->activate(window, timeoutSec);
  }
  LayerStatus unminimize(std::uint64_t window, double timeoutSec) override {
    return current_->unminimize(window, timeoutSec);
  }
  void setChangeHandler(std::function<void()> changed) override { changed_ = std::move(changed); }
  bool waitForChange(double timeoutSec) override { return current_->waitForChange(timeoutSec); }
  LayerAvailability availability() override { return current_->availability(); }

 private:
  void changed() const;

  WindowLayer* current_;
  std::function<void()> changed_;
};

}  // namespace zumi
