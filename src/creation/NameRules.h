// The rules a new project's name must follow, as one decision over the trimmed name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zumi {

// The first rule a trimmed name breaks, in the order the rules are tested; `none` for a valid
// name.
enum class NameProblem {
  none,
  empty,
  dot,        // exactly "."
  dotDot,     // exactly ".."
  tooLong,    // more than 120 UTF-16 code units
  slash,      // contains "/"
  backslash,  // contains "\"
  control,    // contains a character of general category Cc or Cf
  illFormed,  // not well-formed UTF-8
};

inline constexpr std::size_t kMaxNameUtf16 = 120;

// The name as it is sent: the field's text without whitespace and newlines at either end.
std::string trimmedName(std::string_view fieldText);

// The first rule that `name` (already trimmed) breaks.
NameProblem nameProblem(std::string_view name);

}  // namespace zumi
