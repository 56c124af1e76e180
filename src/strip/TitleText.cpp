// The plain text of a title and its length in UTF-16 units.
#include "strip/TitleText.h"

#include <variant>

#include "text/Utf16.h"

namespace zumi {

namespace {

// U+FFFC OBJECT REPLACEMENT CHARACTER, the character that stands for an icon.
constexpr const char* kIconCharacter = "\xEF\xBF\xBC";

}  // namespace

std::string plainText(const Title& title) {
  std::string text;
  for (const TitleRun& run : title.runs) {
    if (const auto* textRun = std::get_if<TextRun>(&run)) {
      text += textRun->text;
    } else {
      text += kIconCharacter;
    }
  }
  return text;
}

std::size_t utf16Length(const Title& title) {
  std::size_t length = 0;
  // A text "a", an icon and a character outside the Basic Multilingual Plane add up to 1 + 1 + 2 =
  // 4.
  for (const TitleRun& run : title.runs) length += utf16Length(run);
  return length;
}

std::size_t utf16Length(const TitleRun& run) {
  const auto* text = std::get_if<TextRun>(&run);
  // The explicit string_view selects the overload that counts the units of UTF-8 text. An icon's 1
  // matches U+FFFC in plainText, which is a single UTF-16 unit.
  return text != nullptr ? utf16Length(std::string_view(text->text)) : 1;
}

std::optional<std::vector<std::size_t>> changedIcons(const Title& before, const Title& after) {
  if (before.runs.size() != after.runs.size()) return std::nullopt;
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < before.runs.size(); ++i) {
    const TitleRun& was = before.runs[i];
    const TitleRun& is = after.runs[i];
    if (was == is) continue;
    // Two differing runs are accepted only when both are icons; a changed text or a change of kind
    // drops the positions collected so far.
    if (!std::holds_alternative<IconRun>(was) || !std::holds_alternative<IconRun>(is)) {
      return std::nullopt;
    }
    changed.push_back(i);
  }
  return changed;
}

}  // namespace zumi
