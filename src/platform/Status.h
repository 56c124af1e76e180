// The outcome of an operation that can fail with a description for the user.
#pragma once

#include <string>
#include <utility>

namespace zumi {

class [[nodiscard]] Status {
 public:
  static Status success() { return Status(); }
  static Status failure(std::string description) { return Status(std::move(description), false); }

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  Status() = default;
  Status(std::string error, bool ok) : error_(std::move(error)), ok_(ok) {}
  std::string error_;
  bool ok_ = true;
};

}  // namespace zumi
