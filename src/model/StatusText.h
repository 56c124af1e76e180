// How an agent status is told in words: a one-character glyph and a Russian sentence.
#pragma once

#include <string>
#include <string_view>

namespace zumi {

struct StatusText {
  std::string glyph;
  std::string text;
  friend bool operator==(const StatusText&, const StatusText&) = default;
};

StatusText state(std::string_view status);

}  // namespace zumi
