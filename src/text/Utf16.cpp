// UTF-16 length of UTF-8 text, counted over the code points ICU reads from it.
#include "text/Utf16.h"

#include <unicode/utf16.h>

#include "text/Utf8.h"

namespace zumi {

std::size_t utf16Length(std::string_view text) {
  icu::LocalUTextPointer utext = openUtf8(text);
  if (utext.isNull()) return text.size();
  std::size_t units = 0;
  for (UChar32 c = utext_next32From(utext.getAlias(), 0); c != U_SENTINEL;
       c = utext_next32(utext.getAlias())) {
    units += static_cast<std::size_t>(U16_LENGTH(c));
  }
  return units;
}

}  // namespace zumi
