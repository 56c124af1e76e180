// A clock that stands still until the test (or the fake scheduler) moves it.
#pragma once

#include "platform/Clock.h"

namespace zumi::fake {

class FakeClock final : public Clock {
 public:
  explicit FakeClock(double startMs = 1.7e12) : now_(startMs) {}
  double nowMs() const override { return now_; }
  void set(double ms) { now_ = ms; }
  void advanceSec(double seconds) { now_ += seconds * 1000.0; }

 private:
  double now_;
};

}  // namespace zumi::fake
