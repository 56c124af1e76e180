// Text equality and order as the program defines them: canonically equivalent forms are equal,
// and order compares the code points of the composed (NFC) form.
#pragma once

#include <string>
#include <string_view>

namespace zumi {

// The NFC form of UTF-8 text; ill-formed input is returned unchanged.
std::string composed(std::string_view text);
bool textEqual(std::string_view a, std::string_view b);
bool textLess(std::string_view a, std::string_view b);

struct TextLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return textLess(a, b); }
};

}  // namespace zumi
