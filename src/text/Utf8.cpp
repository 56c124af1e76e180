// Checks and adapters for UTF-8 text going to ICU.
#include "text/Utf8.h"

#include <limits>

#include <unicode/ustring.h>
#include <unicode/utf8.h>

namespace zumi {

bool fitsIcuLength(std::string_view text) {
  return text.size() <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
}

std::int32_t icuLength(std::string_view text) {
  return static_cast<std::int32_t>(text.size());
}

bool icuReadable(std::string_view text) {
  if (!fitsIcuLength(text)) return false;
  if (text.empty()) return true;
  std::int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  // Preflight the conversion to UTF-16: ill-formed input fails with U_INVALID_CHAR_FOUND.
  u_strFromUTF8(nullptr, 0, &length, text.data(), icuLength(text), &status);
  return status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status);
}

std::string wellFormedUtf8(std::string_view bytes) {
  if (icuReadable(bytes)) return std::string(bytes);
  // Read through a UText, which takes any length and yields U+FFFD for what does not decode.
  const icu::LocalUTextPointer text = openUtf8(bytes);
  if (text.isNull()) return std::string();
  std::string result;
  result.reserve(bytes.size() + 8);
  for (UChar32 c = utext_next32From(text.getAlias(), 0); c != U_SENTINEL;
       c = utext_next32(text.getAlias())) {
    char encoded[U8_MAX_LENGTH];
    std::int32_t length = 0;
    UBool failed = false;
    U8_APPEND(encoded, length, U8_MAX_LENGTH, c, failed);
    if (!failed) result.append(encoded, static_cast<std::size_t>(length));
  }
  return result;
}

icu::LocalUTextPointer openUtf8(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  // An empty view may have no data pointer; ICU wants one.
  const char* data = text.empty() ? "" : text.data();
  icu::LocalUTextPointer utext(
      utext_openUTF8(nullptr, data, static_cast<std::int64_t>(text.size()), &status));
  if (U_FAILURE(status)) utext.adoptInstead(nullptr);
  return utext;
}

}  // namespace zumi
