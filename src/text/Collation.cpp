// Locale-sensitive name comparison over an ICU collator.
#include "text/Collation.h"

#include <cstdlib>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

#include "text/Canonical.h"
#include "text/Utf8.h"

namespace zumi {

namespace {

// Picks a locale from the environment, builds an ICU collator for it and compares names with that.
// Each step has something to fall back on: a locale whose collator cannot be made gives way to the
// root locale, and a comparison ICU cannot do gives way to code-point order.
std::unique_ptr<icu::Collator> makeCollator(const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
  if (U_FAILURE(status) || collator == nullptr) return nullptr;
  // At this strength "Name" and "name" compare as 0, so a result of 0 does not mean that the
  // strings are identical.
  collator->setStrength(icu::Collator::SECONDARY);
  // Digit runs count as numbers: "file2" comes before "file10".
  collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
  if (U_FAILURE(status)) return nullptr;
  return collator;
}

std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

}  // namespace

std::string collationLocaleName(std::string_view lcAll, std::string_view lcCollate,
                                std::string_view lang) {
  std::string_view value = !lcAll.empty() ? lcAll : !lcCollate.empty() ? lcCollate : lang;
  // "de_DE.UTF-8" is cut at index 5 to "de_DE"; with neither mark present, the whole value stays.
  value = value.substr(0, value.find_first_of(".@"));
  // The POSIX locale's collation would set upper case apart from lower case.
  if (value == "C" || value == "POSIX") return "";
  return std::string(value);
}

NameCollator::NameCollator(const std::string& localeName)
    : collator_(makeCollator(icu::Locale(localeName.c_str()))) {
  // This attempt may fail too, so compare checks for null.
  if (collator_ == nullptr) collator_ = makeCollator(icu::Locale::getRoot());
}

NameCollator::~NameCollator() = default;

int NameCollator::compare(std::string_view a, std::string_view b) const {
  if (collator_ != nullptr && fitsIcuLength(a) && fitsIcuLength(b)) {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = collator_->compareUTF8(
        icu::StringPiece(a.data(), icuLength(a)), icu::StringPiece(b.data(), icuLength(b)), status);
    if (U_SUCCESS(status)) return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
  }
  // Without a collator the names still get a consistent order: the code points.
  return textLess(a, b) ? -1 : textLess(b, a) ? 1 : 0;
}

int localizedStandardCompare(std::string_view a, std::string_view b) {
  // The environment is read only while this static is initialised, so later changes to the
  // variables have no effect.
  static const NameCollator collator(
      collationLocaleName(environment("LC_ALL"), environment("LC_COLLATE"), environment("LANG")));
  return collator.compare(a, b);
}

}  // namespace zumi
