// The messaging timeout of each accessibility element, as the window emulation remembers them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

#include "platform/Accessibility.h"

namespace zumi {

// Timeouts set for single elements, with a default for every other; at most `kMaxRemembered`
// are kept (the table starts afresh when a new element would pass that).
class MessagingTimeouts {
 public:
  static constexpr std::size_t kMaxRemembered = 256;

  explicit MessagingTimeouts(double defaultSec) : default_(defaultSec) {}

  // A timeout of zero or less restores the default.
  void set(const AXElement& element, double seconds) {
    const std::pair key{element.kind, element.token};
    if (!(seconds > 0)) {
      timeouts_.erase(key);
      return;
    }
    if (timeouts_.size() >= kMaxRemembered && !timeouts_.contains(key)) timeouts_.clear();
    timeouts_[key] = seconds;
  }

  double of(const AXElement& element) const {
    const auto found = timeouts_.find({element.kind, element.token});
    return found == timeouts_.end() ? default_ : found->second;
  }

 private:
  double default_;
  std::map<std::pair<std::uint64_t, std::uint64_t>, double> timeouts_;  // by (kind, token)
};

}  // namespace zumi
