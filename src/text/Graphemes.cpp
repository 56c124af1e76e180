// Grapheme clusters over ICU's character break iterator, reading the UTF-8 bytes in place.
#include "text/Graphemes.h"

#include <cstdint>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>

#include "text/Utf8.h"

namespace zumi {

namespace {

// One iterator for the thread, pointed at each text in turn; creating one is costly.
icu::BreakIterator* characterIterator() {
  thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) made.reset();
    return made;
  }();
  return iterator.get();
}

// The byte offsets of the cluster boundaries of text, 0 and its size included.
std::vector<std::size_t> boundaries(std::string_view text) {
  std::vector<std::size_t> result{0};
  if (text.empty()) return result;
  if (!fitsIcuLength(text)) {
    // Beyond the iterator's 32-bit offsets the text stays one piece.
    result.push_back(text.size());
    return result;
  }
  icu::BreakIterator* iterator = characterIterator();
  icu::LocalUTextPointer utext = openUtf8(text);
  UErrorCode status = U_ZERO_ERROR;
  if (iterator != nullptr && !utext.isNull()) iterator->setText(utext.getAlias(), status);
  if (iterator == nullptr || utext.isNull() || U_FAILURE(status)) {
    // Without ICU's iterator every byte stands alone rather than failing.
    for (std::size_t i = 1; i <= text.size(); ++i) result.push_back(i);
    return result;
  }
  // The iterator keeps a shallow clone of the UText until the next setText and does not read it
  // before then.
  for (std::int32_t end = iterator->next(); end != icu::BreakIterator::DONE;
       end = iterator->next()) {
    result.push_back(static_cast<std::size_t>(end));
  }
  if (result.back() != text.size()) result.push_back(text.size());
  return result;
}

}  // namespace

std::vector<std::string> graphemes(std::string_view text) {
  const std::vector<std::size_t> cuts = boundaries(text);
  std::vector<std::string> result;
  result.reserve(cuts.size() - 1);
  for (std::size_t i = 1; i < cuts.size(); ++i) {
    result.emplace_back(text.substr(cuts[i - 1], cuts[i] - cuts[i - 1]));
  }
  return result;
}

std::string firstCharacters(std::string_view text, std::size_t n) {
  const std::vector<std::size_t> cuts = boundaries(text);
  const std::size_t count = cuts.size() - 1;
  if (n >= count) return std::string(text);
  return std::string(text.substr(0, cuts[n]));
}

std::string lastCharacters(std::string_view text, std::size_t n) {
  const std::vector<std::size_t> cuts = boundaries(text);
  const std::size_t count = cuts.size() - 1;
  if (n >= count) return std::string(text);
  return std::string(text.substr(cuts[count - n]));
}

}  // namespace zumi
