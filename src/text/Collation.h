// The user's locale's comparison of names, as a file browser orders file names: case-insensitive,
// runs of digits compared by their numeric value.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Collator;
U_NAMESPACE_END

namespace zumi {

// The ICU locale for collation named by the environment's LC_ALL, else LC_COLLATE, else LANG
// (an empty value counts as unset): the charset (".UTF-8") and modifier ("@euro") are dropped;
// "C", "POSIX" and nothing at all give the root locale "".
std::string collationLocaleName(std::string_view lcAll, std::string_view lcCollate,
                                std::string_view lang);

// A collator of one locale at secondary strength (case ignored, accents not) with numeric
// ordering of digit runs.
class NameCollator {
 public:
  explicit NameCollator(const std::string& localeName);
  ~NameCollator();
  NameCollator(const NameCollator&) = delete;
  NameCollator& operator=(const NameCollator&) = delete;

  // -1, 0 or 1. Ill-formed bytes compare as U+FFFD.
  int compare(std::string_view a, std::string_view b) const;

 private:
  std::unique_ptr<icu::Collator> collator_;
};

// compare() of the collator for the environment's locale, made at the first call and kept.
int localizedStandardCompare(std::string_view a, std::string_view b);

}  // namespace zumi
