// Full, locale-independent upper-casing.
#include "text/CaseMapping.h"

#include <string>

#include <gtest/gtest.h>

namespace zumi {
namespace {

// Checks upperCased row by row against expected text, then with bytes that are not valid UTF-8.
// Each row's name is printed with its failure, and EXPECT lets the rows after it still run.
struct UpperCase {
  const char* name;
  std::string text;
  std::string upper;
};

TEST(UpperCased, FullMappingInTheRootLocale) {
  const UpperCase cases[] = {
      {"ascii", "api-Client 2", "API-CLIENT 2"},
      {"sharp s lengthens", "straße", "STRASSE"},
      {"ligature lengthens", "\ufb01le", "FILE"},
      {"Cyrillic", "ёжик", "ЁЖИК"},
      {"dotted i stays I (no Turkish rule)", "i", "I"},
      {"combining mark kept", "e\u0301", "E\u0301"},
      {"emoji unchanged", "\U0001F600a", "\U0001F600A"},
      {"leading space kept", " api", " API"},
      {"empty", "", ""},
  };
  for (const UpperCase& c : cases) EXPECT_EQ(upperCased(c.text), c.upper) << c.name;
}

TEST(UpperCased, KeepsIllFormedBytes) {
  // The literals are split because a hex escape takes in every hex digit that follows: "\xffb"
  // would be read as one number, not as a byte and a letter.
  EXPECT_EQ(upperCased("a\xff"
                       "b"),
            "A\xff"
            "B");
  // 0xC3 opens a two-byte sequence whose second byte is absent, yet it must come back as it was.
  EXPECT_EQ(upperCased("\xc3"), "\xc3");
}

}  // namespace
}  // namespace zumi
