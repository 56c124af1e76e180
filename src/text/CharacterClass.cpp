// Character classes by ICU's general categories, scanned over the UTF-8 bytes in place.
#include "text/CharacterClass.h"

#include <cstdint>

#include <unicode/uchar.h>

#include "text/Utf8.h"

namespace zumi {

namespace {

// Classifies code points by ICU category masks and walks UTF-8 text through a UText, whose native
// indexes are byte offsets, so trimming can cut the original bytes without converting them.
bool isWhitespaceOrNewline(UChar32 c) {
  return (U_GET_GC_MASK(c) & U_GC_Z_MASK) != 0 || c == 0x0009 || (c >= 0x000A && c <= 0x000D) ||
         c == 0x0085;
}

bool isControlOrFormat(UChar32 c) {
  return (U_GET_GC_MASK(c) & (U_GC_CC_MASK | U_GC_CF_MASK)) != 0;
}

}  // namespace

std::string trimmedWhitespaceAndNewlines(std::string_view text) {
  icu::LocalUTextPointer utext = openUtf8(text);
  if (utext.isNull()) return std::string(text);
  UText* ut = utext.getAlias();

  std::int64_t start = 0;
  utext_setNativeIndex(ut, 0);
  for (;;) {
    // Taken before the read, so that it points at the first character kept. When all is whitespace
    // it ends at the text's size, the backward loop does not run and the result is empty.
    start = utext_getNativeIndex(ut);
    const UChar32 c = utext_next32(ut);
    if (c == U_SENTINEL || !isWhitespaceOrNewline(c)) break;
  }

  std::int64_t end = static_cast<std::int64_t>(text.size());
  utext_setNativeIndex(ut, end);
  while (end > start) {
    const UChar32 c = utext_previous32(ut);
    if (c == U_SENTINEL || !isWhitespaceOrNewline(c)) break;
    // Moves only past a character that was dropped: for " a\n", start is 1 and end goes from 3 to
    // 2, which leaves "a".
    end = utext_getNativeIndex(ut);
  }
  return std::string(
      text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

bool containsControlOrFormat(std::string_view text) {
  icu::LocalUTextPointer utext = openUtf8(text);
  if (utext.isNull()) return false;
  for (UChar32 c = utext_next32From(utext.getAlias(), 0); c != U_SENTINEL;
       c = utext_next32(utext.getAlias())) {
    if (isControlOrFormat(c)) return true;
  }
  return false;
}

}  // namespace zumi
