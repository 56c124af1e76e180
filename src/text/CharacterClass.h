// The whitespace-and-newline and the control-or-format character classes of the name rules.
#pragma once

#include <string>
#include <string_view>

namespace zumi {

// The text without whitespace and newlines at either end: general category Z (space, line and
// paragraph separators), U+0009, U+000A to U+000D and U+0085. Inner ones stay.
std::string trimmedWhitespaceAndNewlines(std::string_view text);

// Whether the text holds a character of general category Cc or Cf (tab, line breaks, the
// zero-width joiner, ...). Ill-formed bytes read as U+FFFD, which is neither.
bool containsControlOrFormat(std::string_view text);

}  // namespace zumi
