// Checks and adapters for UTF-8 text going to ICU.
#include "text/Utf8.h"

#include <limits>

#include <unicode/ustring.h>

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
