// Full upper-case mapping over ICU's case map in the root locale.
#include "text/CaseMapping.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/stringpiece.h>

#include "text/Utf8.h"

namespace zumi {

std::string upperCased(std::string_view text) {
  // ICU maps the well-formed parts and copies ill-formed bytes unchanged.
  if (!fitsIcuLength(text)) return std::string(text);
  std::string result;
  icu::StringByteSink<std::string> sink(&result);
  UErrorCode status = U_ZERO_ERROR;
  // "" is the root locale's id (nullptr would mean the user's locale).
  icu::CaseMap::utf8ToUpper("", 0, icu::StringPiece(text.data(), icuLength(text)), sink, nullptr,
                            status);
  if (U_FAILURE(status)) return std::string(text);
  return result;
}

}  // namespace zumi
