// Window titles decoded with ICU.
#include "backends/x11/WindowTitle.h"

#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

#include <limits>

namespace zumi {

std::string titleText(std::string_view bytes, TitleEncoding encoding) {
  bytes = bytes.substr(0, bytes.find('\0'));
  if (bytes.empty()) return {};
  // ICU counts in 32 bits; nobody reads a title longer than that.
  bytes = bytes.substr(0, static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()));
  const auto length = static_cast<std::int32_t>(bytes.size());
  const icu::UnicodeString text =
      encoding == TitleEncoding::latin1
          ? icu::UnicodeString(bytes.data(), length, "ISO-8859-1")
          : icu::UnicodeString::fromUTF8(icu::StringPiece(bytes.data(), length));
  std::string utf8;
  text.toUTF8String(utf8);
  return utf8;
}

}  // namespace zumi
