// Where one of the strip's icons sits in its title: the record of render that the animation reads.
#pragma once

#include <cstddef>
#include <string>

namespace zumi {

struct IconRange {
  std::size_t location = 0;  // in UTF-16 units of the title's plain text
  std::size_t length = 1;
  std::string status;
  friend bool operator==(const IconRange&, const IconRange&) = default;
};

}  // namespace zumi
