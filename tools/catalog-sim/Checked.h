// A value, or the reason it could not be produced.
#pragma once

#include <string>
#include <utility>

namespace catalogsim {

// Carries a value and an error text side by side, with an empty text meaning success. A failure
// therefore needs a non-empty text, and T must be default-constructible because a failure still
// stores a T{}.
template <typename T>
class [[nodiscard]] Checked {
 public:
  static Checked of(T value) { return Checked(std::move(value), {}); }
  static Checked failure(std::string error) { return Checked(T{}, std::move(error)); }

  bool ok() const { return error_.empty(); }
  const T& value() const { return value_; }
  T& value() { return value_; }
  const std::string& error() const { return error_; }

 private:
  Checked(T value, std::string error) : value_(std::move(value)), error_(std::move(error)) {}
  T value_;
  std::string error_;
};

}  // namespace catalogsim
