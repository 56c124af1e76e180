// Releasing the single-instance lock that start-up took.
#pragma once

namespace zumi {

class Locks {
 public:
  virtual ~Locks() = default;
  // Gives up the lock held through `fd` and closes it; -1 holds nothing.
  virtual void release(int fd) = 0;
};

}  // namespace zumi
