// Wall-clock time as the program uses it: milliseconds since the Unix epoch, fraction kept.
#pragma once

namespace zumi {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double nowMs() const = 0;
};

}  // namespace zumi
