// Whitespace-and-newline trimming and the control-or-format class.
#include "text/CharacterClass.h"

#include <string>

#include <gtest/gtest.h>

namespace zumi {
namespace {

// Runs one table of texts through trimmedWhitespaceAndNewlines and another through
// containsControlOrFormat. The two classes overlap but differ: tab and U+0085 are trimmed and also
// count as controls, a no-break space is trimmed but is no control, and U+0001 is a control that
// trimming leaves in place.
struct TrimCase {
  const char* name;
  std::string text;
  std::string trimmed;
};

TEST(TrimmedWhitespaceAndNewlines, TrimsBothEndsOnly) {
  // In the last row just the outer spaces go: \xff and \xfe decode to no whitespace character, so
  // trimming stops at them from either end.
  const TrimCase cases[] = {
      {"spaces and line breaks", "  \n my project \r\n", "my project"},
      {"inner space stays", "a b", "a b"},
      {"only spaces", "   ", ""},
      {"empty", "", ""},
      {"tab and vertical tab, form feed", "\t\v\fname\t", "name"},
      {"next line U+0085", "\u0085name\u0085", "name"},
      {"no-break space (Zs)", "\u00a0name\u00a0", "name"},
      {"ideographic space (Zs)", "\u3000name", "name"},
      {"line and paragraph separators (Zl, Zp)", "\u2028name\u2029", "name"},
      {"zero-width space is Cf, not trimmed", "\u200bname", "\u200bname"},
      {"other controls not trimmed", "\x01name", "\x01name"},
      {"non-space text untouched", "проект", "проект"},
      {"ill-formed bytes stay", " \xffname\xfe ", "\xffname\xfe"},
  };
  for (const TrimCase& c : cases)
    EXPECT_EQ(trimmedWhitespaceAndNewlines(c.text), c.trimmed) << c.name;
}

struct ControlCase {
  const char* name;
  std::string text;
  bool contains;
};

TEST(ContainsControlOrFormat, FindsCcAndCf) {
  // The NUL row gives the length 3, because a std::string made from the bare literal would stop at
  // the NUL and hold just "a", which would test nothing.
  const ControlCase cases[] = {
      {"plain", "my project", false},
      {"empty", "", false},
      {"tab (Cc)", "a\tb", true},
      {"line feed (Cc)", "a\nb", true},
      {"NUL (Cc)", std::string("a\0b", 3), true},
      {"DEL (Cc)", "a\x7f", true},
      {"C1 control U+0085 (Cc)", "a\u0085", true},
      {"zero-width joiner (Cf)", "a\u200db", true},
      {"soft hyphen (Cf)", "a\u00adb", true},
      {"byte order mark (Cf)", "\ufeffa", true},
      {"no-break space is not", "a\u00a0b", false},
      {"emoji is not", "\U0001F600", false},
      {"ill-formed bytes are not", "a\xff", false},
  };
  for (const ControlCase& c : cases)
    EXPECT_EQ(containsControlOrFormat(c.text), c.contains) << c.name;
}

}  // namespace
}  // namespace zumi
