// Where the strip's entries and icons sit in its title: the records of render that clicks and
// the animation read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace zumi {

struct Segment {
  std::optional<std::string> folder;  // "" for the "＋" entry, absent for the overflow entry
  double start = 0;
  double end = 0;
  friend bool operator==(const Segment&, const Segment&) = default;
};

struct IconRange {
  std::size_t location = 0;  // in UTF-16 units of the title's plain text
  std::size_t length = 1;
  std::string status;
  friend bool operator==(const IconRange&, const IconRange&) = default;
};

}  // namespace zumi
