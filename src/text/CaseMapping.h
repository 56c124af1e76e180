// Upper-casing as the labels need it: the full Unicode mapping, the same in every locale.
#pragma once

#include <string>
#include <string_view>

namespace zumi {

// Full upper-case mapping in the root locale: "straße" gives "STRASSE", "i" gives "I" even where
// the user's language is Turkish. Ill-formed bytes are kept as they are.
std::string upperCased(std::string_view text);

}  // namespace zumi
