// The real wall clock.
#pragma once

#include "platform/Clock.h"

namespace zumi {

class PosixClock final : public Clock {
 public:
  double nowMs() const override;
};

}  // namespace zumi
