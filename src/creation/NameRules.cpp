// The name rules: trimming and the checks of a new project's name, in order.
#include "creation/NameRules.h"

#include "text/CharacterClass.h"
#include "text/Utf16.h"
#include "text/Utf8.h"

namespace zumi {

std::string trimmedName(std::string_view fieldText) {
  return trimmedWhitespaceAndNewlines(fieldText);
}

NameProblem nameProblem(std::string_view name) {
  if (name.empty()) return NameProblem::empty;
  if (name == ".") return NameProblem::dot;
  if (name == "..") return NameProblem::dotDot;
  if (utf16Length(name) > kMaxNameUtf16) return NameProblem::tooLong;
  if (name.find('/') != std::string_view::npos) return NameProblem::slash;
  if (name.find('\\') != std::string_view::npos) return NameProblem::backslash;
  if (containsControlOrFormat(name)) return NameProblem::control;
  // Ill-formed bytes read as U+FFFD above and pass every other rule, but a name that is not
  // UTF-8 cannot go into the request's JSON.
  if (!icuReadable(name)) return NameProblem::illFormed;
  return NameProblem::none;
}

}  // namespace zumi
