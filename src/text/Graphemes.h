// User-perceived characters (extended grapheme clusters) of UTF-8 text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zumi {

// The text cut into its extended grapheme clusters; joined again they give the text back.
// Ill-formed bytes count as characters of their own and are kept as they are.
std::vector<std::string> graphemes(std::string_view text);

// The first n characters (the whole text when it has fewer).
std::string firstCharacters(std::string_view text, std::size_t n);

// The last n characters (the whole text when it has fewer).
std::string lastCharacters(std::string_view text, std::size_t n);

}  // namespace zumi
