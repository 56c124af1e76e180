// The length of a text in UTF-16 code units, as the creation rules count a name.
#pragma once

#include <cstddef>
#include <string_view>

namespace zumi {

// A character outside the Basic Multilingual Plane counts 2; each ill-formed byte sequence
// counts 1 (as the replacement character it would become).
std::size_t utf16Length(std::string_view text);

}  // namespace zumi
