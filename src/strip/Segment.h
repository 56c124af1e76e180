// Where one of the strip's entries sits in its title: the record of render that clicks read.
#pragma once

#include <optional>
#include <string>

namespace zumi {

struct Segment {
  std::optional<std::string> folder;  // "" for the "＋" entry, absent for the overflow entry
  double start = 0;
  double end = 0;
  friend bool operator==(const Segment&, const Segment&) = default;
};

}  // namespace zumi
