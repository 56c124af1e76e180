// Keeping and releasing the single-instance lock that start-up took.
#pragma once

#include <string>

namespace zumi {

class Locks {
 public:
  virtual ~Locks() = default;
  // Gives up the lock held through `fd` and closes it; -1 holds nothing.
  virtual void release(int fd) = 0;
  // Whether the lock held through `fd` is still the lock of the file at `path`. When that file
  // was deleted or replaced, the lock is taken again on the new one and `fd` changes; false when
  // another process already holds the new one (`fd` is then closed).
  virtual bool keep(int& fd, const std::string& path) = 0;
};

}  // namespace zumi
